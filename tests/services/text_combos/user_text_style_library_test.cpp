#include "services/text_combos/user_text_style_library.h"

#include "framework/storage/app_data_directory.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <QCoro/QCoroTask>
#include <QTemporaryDir>

#include <filesystem>
#include <fstream>

namespace vd {
namespace {

namespace fs = std::filesystem;

std::vector<std::string> idsOf(const std::vector<TextStylePreset>& presets) {
    std::vector<std::string> ids;
    for (const TextStylePreset& preset : presets) ids.push_back(preset.id);
    return ids;
}

TEST(UserTextStyleLibraryParse, KeepsUsablePresetsEachIdOnce) {
    const struct {
        const char* file;
        std::vector<std::string> ids;
    } cases[] = {
        {R"({"styles":[{"id":"s1","name":"First"},{"id":"s1","name":"Second"},{"id":"s2","name":"B"}]})", {"s1", "s2"}},
        {R"({"styles":[3,{"id":"s1"},{"id":" ","name":"x"},{"id":"s3","name":"C"}]})", {"s3"}},
        {R"([{"id":"s1","name":"A"}])", {}},
        {R"({"styles":{"id":"s1","name":"A"}})", {}},
        {R"({"styles":[{"id":"g","name":"G","fill":{"color":0},"effects":[{}]},{"id":"s4","name":"D"}]})", {"s4"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.file);
        const std::vector<TextStylePreset> presets = UserTextStyleLibrary::parse(Json::parse(c.file));
        EXPECT_EQ(idsOf(presets), c.ids);
    }
    EXPECT_EQ(UserTextStyleLibrary::parse(
                  Json::parse(R"({"styles":[{"id":"s1","name":"First"},{"id":"s1","name":"Second"}]})"))
                  .front()
                  .name,
              "First");
}

TEST(UserTextStyleLibraryLoad, ReadsTheDataFolderFileOnceAndNotifies) {
    QTemporaryDir temp;
    const fs::path data = fs::path(temp.path().toStdString()) / "data";
    AppDataDirectory::setSuppliers([data] { return createdDirectory(data); }, [data] { return data / "fallback"; });
    fs::create_directories(data / "text_styles");
    std::ofstream(data / "text_styles" / "library.json")
        << R"({"styles":[{"id":"s1","name":"Mine","typography":{"fontFamily":"Cal Sans"}}]})";
    UserTextStyleLibrary library;
    int heard = 0;
    const Subscription listening = library.addListener([&] { ++heard; });
    Task<void> first = library.load();
    Task<void> second = library.load();
    QCoro::waitFor(std::move(first));
    QCoro::waitFor(std::move(second));
    EXPECT_TRUE(library.isLoaded());
    EXPECT_EQ(idsOf(library.presets()), std::vector<std::string>{"s1"});
    EXPECT_EQ(library.presets().front().fontFamily, "Cal Sans");
    // Changing the file later changes nothing: the library is read once.
    std::ofstream(data / "text_styles" / "library.json") << R"({"styles":[]})";
    QCoro::waitFor(library.load());
    EXPECT_EQ(library.presets().size(), 1u);
    EXPECT_EQ(heard, 1);
    AppDataDirectory::reset();
}

TEST(UserTextStyleLibraryLoad, AMissingFileLoadsEmptyAndStillNotifies) {
    QTemporaryDir temp;
    const fs::path data = fs::path(temp.path().toStdString()) / "data";
    AppDataDirectory::setSuppliers([data] { return createdDirectory(data); }, [data] { return data / "fallback"; });
    UserTextStyleLibrary library;
    int heard = 0;
    const Subscription listening = library.addListener([&] { ++heard; });
    QCoro::waitFor(library.load());
    EXPECT_TRUE(library.presets().empty());
    EXPECT_EQ(heard, 1);
    AppDataDirectory::reset();
}

}  // namespace
}  // namespace vd
