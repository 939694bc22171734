// The saved layer styles: presets as stored, the first of an id, the older version's list in the
// preferences, and one read.
#include "engine/style/layer_style_library.h"
#include "framework/logging/log_capture.h"
#include "framework/prefs/memory_preference_store.h"
#include "services/storage/storage_test_support.h"

#include <QCoro/QCoroTask>

#include <gtest/gtest.h>

namespace vd {
namespace {

TEST(LayerStylePreset, KeepsMapsAndDropsWhatIsNot) {
    const auto preset = LayerStylePreset::fromJson(
        Json::parse(R"({"id":"s","name":"Glow","effects":[{"type":"outerGlow"},3,"x"],"material":[1],"extra":1})"));
    ASSERT_TRUE(preset);
    EXPECT_EQ(preset->effects.size(), 1u);
    EXPECT_FALSE(preset->material);
    EXPECT_EQ(preset->toJson().dump(), R"({"id":"s","name":"Glow","effects":[{"type":"outerGlow"}]})");
    EXPECT_TRUE(LayerStylePreset::fromJson(Json::parse(R"({"id":"s","name":"n","effects":{}})"))->effects.empty());
    EXPECT_FALSE(LayerStylePreset::fromJson(Json::parse(R"({"id":1,"name":"n"})")));
    const auto withMaterial =
        LayerStylePreset::fromJson(Json::parse(R"({"id":"m","name":"n","material":{"k":"metal"}})"));
    EXPECT_EQ(withMaterial->toJson()["material"]["k"], "metal");
}

class LayerStyles : public test::AppDataFolders {
  protected:
    std::shared_ptr<MemoryPreferenceStore> preferences = std::make_shared<MemoryPreferenceStore>();
};

TEST_F(LayerStyles, TheFirstOfAnIdWinsAndTheFileIsReadOnce) {
    writeText(normal / "styles" / "library.json",
              R"({"styles":[{"id":"a","name":"First"},{"id":"a","name":"Second"},{"id":"b","name":"B"},7]})");
    LayerStyleLibrary library(preferences);
    int heard = 0;
    const Subscription listening = library.addListener([&] { ++heard; });
    Task<void> first = library.load();
    Task<void> second = library.load();
    QCoro::waitFor(std::move(first));
    QCoro::waitFor(std::move(second));
    ASSERT_EQ(library.presets().size(), 2u);
    EXPECT_EQ(library.presets()[0].name, "First");
    writeText(normal / "styles" / "library.json", R"({"styles":[]})");
    QCoro::waitFor(library.load());
    EXPECT_EQ(library.presets().size(), 2u);
    EXPECT_EQ(heard, 1);
}

TEST_F(LayerStyles, TheOlderVersionsListIsTakenOverAndAnythingElseRefused) {
    preferences->setString("tessaryn_layer_styles", R"([{"id":"old","name":"Old","effects":[]}])");
    LayerStyleLibrary library(preferences);
    QCoro::waitFor(library.load());
    ASSERT_EQ(library.presets().size(), 1u);
    EXPECT_EQ(library.presets()[0].id, "old");

    preferences->setString("tessaryn_layer_styles", R"({"id":"old"})");
    LogCapture log;
    LayerStyleLibrary refused(preferences);
    int heard = 0;
    const Subscription listening = refused.addListener([&] { ++heard; });
    QCoro::waitFor(refused.load());
    EXPECT_TRUE(refused.presets().empty());
    EXPECT_TRUE(log.contains("tessaryn_layer_styles is not a list"));
    EXPECT_EQ(heard, 1);
}

}  // namespace
}  // namespace vd
