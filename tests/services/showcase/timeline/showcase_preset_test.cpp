// The preset file: its text as jq reads it, atomic saving, every decoder result and file names.
#include "services/showcase/timeline/showcase_preset.h"

#include "support/python_runner.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <QTemporaryDir>

#include <fstream>
#include <sstream>

namespace vd {
namespace {

// The decoder is told which device ids exist and reports others as unknown. The set must hold
// phone_island, the default device, or an empty timeline would not decode.
const std::set<std::string> kDevices{"phone_island", "macbook_pro", "phone_duo"};

// Both arguments are pasted in as raw JSON, so a caller can pass a real number, a quoted string or
// an array where the decoder expects something else.
std::string presetText(const std::string& version, const std::string& timeline) {
    return R"({"format":"tessaryn.showcase","version":)" + version + R"(,"timeline":)" + timeline + "}";
}

TEST(ShowcasePreset, SavedFileIsTwoSpaceJsonThatJqReads) {
    QTemporaryDir dir;
    ShowcaseTimeline timeline;
    timeline.orbit = {{0, {}}, {2000, ShowcaseOrbitKey{}.copyWith(std::nullopt, 45.0)}};
    const std::filesystem::path path = dir.filePath("a.tnshowcase").toStdString();
    saveShowcasePreset(path, timeline);
    // With -e, jq also exits non-zero when the filter yields false, so the return code covers the
    // values. The prefix check covers the indentation and the order of the first members, which jq
    // does not look at.
    const std::string verdict = test::runPython(R"(
import subprocess, sys
path = sys.argv[1]
out = subprocess.run(["jq", "-e", '.format=="tessaryn.showcase" and .version==1 and .timeline.v==1', path],
                     capture_output=True, text=True)
text = open(path).read()
print("ok" if out.returncode == 0 and text.startswith('{\n  "format": "tessaryn.showcase",\n  "version": 1,')
      else "bad: " + out.stdout + out.stderr + text[:80])
)",
                                                {}, {QString::fromStdString(path.string())});
    EXPECT_EQ(verdict, "ok\n");
    std::ifstream file(path);
    std::stringstream text;
    text << file.rdbuf();
    const ShowcasePresetResult result = decodeShowcasePreset(text.str(), kDevices);
    ASSERT_TRUE(std::holds_alternative<ShowcasePresetOk>(result));
    EXPECT_EQ(std::get<ShowcasePresetOk>(result).timeline, timeline);
}

// The kind is the index of the result variant: 0 decoded, 1 unknown device, 2 newer version, 3
// JSON of the wrong shape, 4 text that is not JSON. Reordering the variant's alternatives changes
// these numbers.
TEST(ShowcasePreset, DecoderAnswersEveryMalformedInputWithItsKind) {
    struct Case {
        std::string text;
        size_t kind;
    };
    // The rows also fix the order of the checks. A foreign format wins over its version 7, and a
    // timeline that is no object wins over version 2. The version must be a JSON integer, so 1.0
    // and "1" are refused, while 0 is accepted.
    const std::vector<Case> cases{
        {"not json", 4},
        {"[1]", 3},
        {R"({"format":"other","version":7,"timeline":{}})", 3},
        {presetText("2", "{}"), 2},
        {presetText("2", "[]"), 3},
        {presetText("1.0", "{}"), 3},
        {presetText("\"1\"", "{}"), 3},
        {R"({"format":"tessaryn.showcase","timeline":{}})", 3},
        {presetText("0", "{}"), 0},
        {presetText("1", R"({"settings":{"device":"laptop"}})"), 0},
        {presetText("1", R"({"settings":{"device":"phone_flip"}})"), 1},
    };
    for (const Case& c : cases) EXPECT_EQ(decodeShowcasePreset(c.text, kDevices).index(), c.kind) << c.text;
    // Index 9 is the laptop row, so a row inserted above it shifts this lookup. The old id is
    // translated to macbook_pro before the device is looked up in the set.
    const ShowcasePresetResult laptop = decodeShowcasePreset(cases[9].text, kDevices);
    EXPECT_EQ(std::get<ShowcasePresetOk>(laptop).timeline.settings.deviceId, "macbook_pro");
    // An empty timeline takes the default device phone_island, which this smaller set lacks.
    EXPECT_EQ(decodeShowcasePreset(presetText("1", "{}"), {"macbook_pro"}).index(), 1u);

    EXPECT_EQ(showcasePresetErrorMessage(decodeShowcasePreset(presetText("2", "{}"), kDevices)),
              "This preset was made by a newer version of the app. Update to open it.");
    EXPECT_EQ(showcasePresetErrorMessage(ShowcasePresetUnknownDevice{}),
              "This preset uses a device this version does not have.");
    EXPECT_EQ(showcasePresetErrorMessage(ShowcasePresetUnreadable{}), "This file is not a Showcase preset.");
}

// Each run of forbidden characters becomes one dash, so "a//b" gives "a-b" and a lone "?" still
// leaves a name. Outer blanks are trimmed, and a name with nothing left becomes "Preset". Dots
// stay, but no separator remains beside them, and non-ASCII text passes unchanged.
TEST(ShowcasePreset, FileNamesLoseSeparatorsAndKeepSomething) {
    EXPECT_EQ(showcasePresetFileName("a/b:c"), "a-b-c.tnshowcase");
    EXPECT_EQ(showcasePresetFileName("  "), "Preset.tnshowcase");
    EXPECT_EQ(showcasePresetFileName("?"), "-.tnshowcase");
    EXPECT_EQ(showcasePresetFileName("a//b"), "a-b.tnshowcase");
    EXPECT_EQ(showcasePresetFileName(" ..\\..\\etc "), "..-..-etc.tnshowcase");
    EXPECT_EQ(showcasePresetFileName("Spring — launch"), "Spring — launch.tnshowcase");
}

}  // namespace
}  // namespace vd
