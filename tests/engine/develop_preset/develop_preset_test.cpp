// Develop presets as the user look library stores them, and the library's load.
#include "engine/develop_preset/develop_preset.h"
#include "engine/develop_preset/user_look_library.h"
#include "services/storage/storage_test_support.h"

#include <QCoro/QCoroTask>

#include <gtest/gtest.h>

namespace vd {
namespace {

// The settings mix values a preset can hold with ones it cannot. The order of the keys counts too,
// because the test compares the written text as a whole.
Json presetJson() {
    return Json::parse(R"({"id":"ulook_a","uuid":"U-1","name":"Warm","group":"Mine","format":"xmp",
        "settings":{"Exposure":1,"Contrast":0.25,"Auto":true,"Look":"film","Curve":[0,0,255,255],
        "Bad":[1,"x"],"Nothing":null,"Nested":{"a":1},"Empty":[]}})");
}

// Numbers, booleans, strings and lists of numbers are kept. A null, an object and a list with
// anything but numbers in it are left out one by one, without refusing the preset; an empty list
// stays.
TEST(DevelopPreset, ReadsWhatItCanUseAndWritesItBackInOrder) {
    const std::optional<DevelopPreset> preset = DevelopPreset::fromJson(presetJson());
    ASSERT_TRUE(preset);
    const Json settings = preset->settings;
    EXPECT_TRUE(settings["Exposure"].is_number_integer()) << "integers stay integers";
    // Inside a list the integers do become floating point, unlike the single value above, so 0 is
    // written back as 0.0.
    EXPECT_TRUE(settings["Curve"][0].is_number_float());
    EXPECT_EQ(settings["Curve"], Json::parse("[0.0,0.0,255.0,255.0]"));
    EXPECT_FALSE(settings.contains("Bad"));
    EXPECT_FALSE(settings.contains("Nothing"));
    EXPECT_FALSE(settings.contains("Nested"));
    EXPECT_EQ(settings["Empty"], Json::array());
    EXPECT_EQ(settings["Look"], "film");
    EXPECT_EQ(preset->toJson().dump(),
              R"({"id":"ulook_a","uuid":"U-1","name":"Warm","group":"Mine","format":"xmp","settings":)"
              R"({"Exposure":1,"Contrast":0.25,"Auto":true,"Look":"film","Curve":[0.0,0.0,255.0,255.0],"Empty":[]}})");
}

TEST(DevelopPreset, RefusesWhatItCannotUse) {
    // Each change is applied to a fresh preset, so it alone must cause the refusal. The format is
    // matched with its case, the group must be there, the settings must be an object and the id a
    // string.
    const std::vector<std::pair<std::string, Json>> changes{
        {"format", "XMP"}, {"format", "dng"}, {"group", nullptr}, {"settings", Json::array()}, {"id", 7}};
    for (const auto& [key, value] : changes) {
        Json json = presetJson();
        // A null in the table stands for taking the key out, not for storing a null under it.
        if (value.is_null())
            json.erase(key);
        else
            json[key] = value;
        EXPECT_FALSE(DevelopPreset::fromJson(json)) << key << " = " << value.dump();
    }
    // The uuid is optional: one of the wrong type is dropped on reading and stays absent on
    // writing, where the same mistake in the id refuses the preset.
    Json numericUuid = presetJson();
    numericUuid["uuid"] = 12;
    const std::optional<DevelopPreset> read = DevelopPreset::fromJson(numericUuid);
    ASSERT_TRUE(read);
    EXPECT_FALSE(read->uuid);
    EXPECT_FALSE(read->toJson().contains("uuid"));
    Json lrtemplate = presetJson();
    lrtemplate["format"] = "lrtemplate";
    EXPECT_EQ(DevelopPreset::fromJson(lrtemplate)->format, PresetSourceFormat::lrtemplate);
}

class UserLooks : public test::AppDataFolders {};

// Of four entries one is kept. The foreign id and the bare number 3 are skipped, and the repeated
// id loses to the first, so the name stays Warm.
TEST_F(UserLooks, KeepsUserLooksEachIdOnceAndReadsOnce) {
    Json other = presetJson();
    other["id"] = "look_b";  // not a user look
    Json again = presetJson();
    again["name"] = "Second";
    writeText(normal / "user_looks" / "library.json",
              Json{{"looks", Json::array({presetJson(), other, again, 3})}}.dump());
    UserLookLibrary library;
    int heard = 0;
    const Subscription listening = library.addListener([&] { ++heard; });
    // Both loads are started before either is waited for, so the second overlaps the first or
    // finds it done. Either way the listener is told once.
    Task<void> first = library.load();
    Task<void> second = library.load();
    QCoro::waitFor(std::move(first));
    QCoro::waitFor(std::move(second));
    ASSERT_EQ(library.looks().size(), 1u);
    EXPECT_EQ(library.looks()[0].name, "Warm");
    EXPECT_TRUE(library.resolved());
    // The file is now empty of looks; the look that is still there afterwards shows that a later
    // load does not read it again.
    writeText(normal / "user_looks" / "library.json", R"({"looks":[]})");
    QCoro::waitFor(library.load());
    EXPECT_EQ(library.looks().size(), 1u);
    EXPECT_EQ(heard, 1);
}

}  // namespace
}  // namespace vd
