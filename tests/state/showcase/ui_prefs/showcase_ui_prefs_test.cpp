/*
 * Checks which showcase interface settings survive a restart and how the panel sizes and fold
 * angles are worked out. A run is one provider container over an INI file; ending it and starting
 * another on the same path shows what was really stored. Between steps a Python process reads the
 * file, so a value has to be on disk and in a form that another INI reader understands. A second
 * group of tests calls the layout functions directly with plain numbers.
 */
#include "state/showcase/ui_prefs/showcase_ui_prefs.h"

#include "core/config/preference_store_provider.h"
#include "framework/prefs/settings_preference_store.h"
#include "framework/providers/provider_container.h"
#include "state/showcase/ui_prefs/showcase_panel_layout.h"
#include "support/python_runner.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <tuple>
#include <vector>

namespace vd {
namespace {

using Tab = ShowcaseInspectorTab;
using K = ShowcaseTrackId;

// The preferences in an INI file that a fresh container (a new run) reads again.
class PrefsFile {
  public:
    // The file lies in a temporary folder owned by this object, so the object has to outlive every
    // run that uses the path.
    QString path() const { return _dir.filePath("prefs.ini"); }
    // Each run gets its own container and its own store. Nothing but the file links two runs, so a
    // value seen in the second must have been read from disk.
    std::unique_ptr<ProviderContainer> run() const {
        return std::make_unique<ProviderContainer>(std::vector<Override>{
            preferenceStoreProvider.overrideWithValue(std::make_shared<SettingsPreferenceStore>(path()))});
    }
    // The file as Python's configparser reads it: "key=value" lines of [General], sorted.
    std::string asSeenByPython() const {
        // A missing file or section gives an empty string, which the tests use to mean that
        // nothing was stored. Otherwise the whole section is returned, so an unexpected extra key
        // makes a comparison fail too.
        return test::runPython(
            "import configparser, sys\n"
            "c = configparser.ConfigParser()\n"
            "c.read(sys.argv[1])\n"
            "s = c['General'] if c.has_section('General') else {}\n"
            "print(';'.join(k + '=' + s[k] for k in sorted(s)), end='')\n",
            {}, {path()});
    }

  private:
    QTemporaryDir _dir;
};

TEST(ShowcaseUiPrefsTest, TabVocabulary) {
    struct Case {
        Tab tab;
        const char* name;
        Tab simple;
        std::vector<K> tracks;
    };
    // The simple set folds templates and content into style, and light into scene; the other tabs
    // map to themselves. A track may belong to more than one tab, as icon does with content and
    // style.
    const std::vector<Case> cases = {
        {Tab::templates, "templates", Tab::style, {}},
        {Tab::content, "content", Tab::style, {K::icon}},
        {Tab::device, "device", Tab::device, {K::device, K::fold}},
        {Tab::camera, "camera", Tab::camera, {K::camera, K::lens, K::blur}},
        {Tab::light, "light", Tab::scene, {}},
        {Tab::scene, "scene", Tab::scene, {}},
        {Tab::video, "video", Tab::video, {}},
        {Tab::style, "style", Tab::style, {K::icon, K::backdrop}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(showcaseInspectorTabName(c.tab), c.name);
        // The name has to lead back to the same tab, because the name is what gets stored.
        EXPECT_EQ(showcaseInspectorTabNamed(c.name), c.tab);
        EXPECT_EQ(showcaseSimpleTabOf(c.tab), c.simple);
        EXPECT_EQ(showcaseTabTracks(c.tab), c.tracks);
    }
}

TEST(ShowcaseUiPrefsTest, StoredTabIsRestoredOnlyByItsExactName) {
    struct Case {
        const char* stored;  // nullptr: nothing stored
        Tab expected;
    };
    // Neither case nor a trailing space is forgiven, and an unknown name gives the same default as
    // no name at all. Renaming a tab would therefore send users who stored the old name back to
    // templates.
    for (const Case& c : std::vector<Case>{{"style", Tab::style},
                                           {"Style", Tab::templates},
                                           {"style ", Tab::templates},
                                           {"", Tab::templates},
                                           {nullptr, Tab::templates}}) {
        SCOPED_TRACE(c.stored ? c.stored : "(none)");
        PrefsFile file;
        // The temporary store is gone at the end of the statement, before the run opens the file.
        if (c.stored) SettingsPreferenceStore(file.path()).setString("tessaryn_showcase_inspector_tab", c.stored);
        EXPECT_EQ(file.run()->read(showcaseInspectorTabProvider), c.expected);
    }
}

TEST(ShowcaseUiPrefsTest, TabIsStoredOnChangeAndOffsetsLastOneRun) {
    PrefsFile file;
    {
        auto run = file.run();
        auto& tabs = run->notifier(showcaseInspectorTabProvider);
        // Templates is already the current tab, so selecting it is no change and the file stays
        // empty.
        tabs.select(Tab::templates);
        EXPECT_EQ(file.asSeenByPython(), "");
        tabs.select(Tab::camera);
        EXPECT_EQ(tabs.rememberOffset(Tab::camera, 140.5), 140.5);
        EXPECT_EQ(tabs.offsetOf(Tab::camera), 140.5);
        // The remembered offset is missing from the file: it is kept in memory for the run, and
        // the next run has none for the camera tab.
        EXPECT_EQ(file.asSeenByPython(), "tessaryn_showcase_inspector_tab=camera");
    }
    // The first run ended with the block above, so this one starts from the file alone.
    auto next = file.run();
    EXPECT_EQ(next->read(showcaseInspectorTabProvider), Tab::camera);
    EXPECT_EQ(next->notifier(showcaseInspectorTabProvider).offsetOf(Tab::camera), std::nullopt);
}

TEST(ShowcaseUiPrefsTest, TimelineHeightIsSavedOnlyWhenSet) {
    PrefsFile file;
    {
        auto run = file.run();
        auto& height = run->notifier(showcaseTimelineHeightProvider);
        EXPECT_EQ(run->read(showcaseTimelineHeightProvider), std::nullopt);
        // With no height set there is nothing to save, and the file must not receive a default
        // that would look like the user's own choice.
        height.save();
        EXPECT_EQ(file.asSeenByPython(), "");
        height.setHeight(312.5);
        height.save();
        EXPECT_EQ(file.asSeenByPython(), "tessaryn_showcase_timeline_height=312.5");
    }
    // The fraction has to survive being written as text and read back, which a whole number would
    // not show.
    EXPECT_EQ(file.run()->read(showcaseTimelineHeightProvider), 312.5);
}

TEST(ShowcaseUiPrefsTest, FoldSnapDefaultsOnAndIsStoredOnlyWhenItChanges) {
    PrefsFile file;
    {
        auto run = file.run();
        auto& snap = run->notifier(showcaseFoldSnapProvider);
        EXPECT_TRUE(run->read(showcaseFoldSnapProvider));
        // The value equals the default, so nothing is written. Turning it off is a change and is
        // stored as the word false.
        snap.setValue(true);
        EXPECT_EQ(file.asSeenByPython(), "");
        snap.setValue(false);
        EXPECT_EQ(file.asSeenByPython(), "tessaryn_showcase_fold_snap=false");
    }
    EXPECT_FALSE(file.run()->read(showcaseFoldSnapProvider));
}

}  // namespace
}  // namespace vd

namespace vd {
namespace {

TEST(ShowcasePanelLayoutTest, TimelineHeightIsTheStoredOrDefaultHeightWithinTheRoom) {
    struct Case {
        std::optional<double> stored;
        bool folds, region;
        double available, expected;
    };
    // The upper limit is the available height less 204, and the lower limit of 120 wins when the
    // two conflict. With 1000 available, 900 is cut to 796; with 200 available the upper limit
    // would be -4, so the result is 120. Without a stored height the default is 264, or 336 with
    // both the fold and region flags set.
    for (const Case& c : std::vector<Case>{
             {std::nullopt, false, false, 1000, 264},
             {std::nullopt, true, true, 1000, 336},
             {500, false, false, 1000, 500},
             {900, false, false, 1000, 796},  // leaves 204 for the viewport
             {50, false, false, 1000, 120},
             {500, false, false, 200, 120},  // never below 120, even without room
         }) {
        SCOPED_TRACE(c.expected);
        EXPECT_EQ(showcaseTimelinePanelHeight(c.stored, c.folds, c.region, c.available), c.expected);
    }
}

TEST(ShowcasePanelLayoutTest, FoldSnapsShutAndOpen) {
    // Angles within 15 degrees of either end snap, the limit included: 15 goes to 0 but 15.5
    // stays, and 165 goes to 180 but 164 stays. The upper end is the device's own open angle, so
    // 120 snaps to 130 on a device that opens to 130.
    for (const auto& [angle, open, expected] : std::vector<std::tuple<double, double, double>>{
             {15, 180, 0}, {15.5, 180, 15.5}, {165, 180, 180}, {164, 180, 164}, {120, 130, 130}, {-3, 180, 0}}) {
        EXPECT_EQ(showcaseSnapFoldAngle(angle, open), expected) << angle << " open at " << open;
    }
}

}  // namespace
}  // namespace vd
