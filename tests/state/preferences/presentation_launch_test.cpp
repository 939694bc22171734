/*
 * Checks what launching the presentation settles from saved preferences: interface mode, compact
 * layout, minimum window size and content region. The fixture keeps one settings file in a
 * temporary directory and one analytics service for a whole test, while each case builds a new
 * provider container over them. A case writes its preferences first, then builds the container,
 * launches, and compares the returned values with what the providers report. Python's configparser
 * reads the file back as a second, independent reader, so the stored text is checked and not just
 * the store's own view of it.
 */
#include "state/preferences/presentation_launch.h"

#include "core/config/preference_store_provider.h"
#include "framework/prefs/settings_preference_store.h"
#include "framework/providers/provider_container.h"
#include "state/preferences/compact_mode_notifier.h"
#include "state/preferences/content_region_notifier.h"
#include "state/preferences/ui_mode_notifier.h"
#include "state/services/analytics_providers.h"

#include "support/python_runner.h"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <QTemporaryDir>

namespace vd {
namespace {

class PresentationLaunchTest : public testing::Test {
  protected:
    QString iniPath() const { return _dir.filePath("Vireldeck.ini"); }

    // An analytics service that records (never sends) whatever is captured.
    std::shared_ptr<AnalyticsService> recordingAnalytics() {
        // Sharing is on and an id is ready, so a mode switch does reach the queue and queuedCount
        // can tell one event from none; the host is a loopback address.
        AnalyticsService::Inputs inputs;
        inputs.projectKey = "test-key";
        inputs.host = "http://127.0.0.1:9";
        inputs.sharingEnabled = [] { return true; };
        inputs.anonymousId = []() -> Task<std::string> { co_return "anon"; };
        return std::make_shared<AnalyticsService>(std::move(inputs));
    }

    // Each call gives new providers over the same store and analytics, so a later container learns
    // of an earlier one just through what was written to the store.
    std::unique_ptr<ProviderContainer> container() {
        return std::make_unique<ProviderContainer>(std::vector<Override>{
            preferenceStoreProvider.overrideWithValue(store), analyticsServiceProvider.overrideWithValue(analytics)});
    }

    // The [General] section as Python's configparser reads the file: "key=value" lines, sorted.
    std::string storedByPython() const {
        // A file without a [General] section gives an empty string, and sorting the keys makes the
        // result independent of the order in which they were written.
        return test::runPython(
            "import configparser, sys\n"
            "c = configparser.ConfigParser()\n"
            "c.read(sys.argv[1])\n"
            "s = c['General'] if c.has_section('General') else {}\n"
            "print(';'.join(f'{k}={s[k]}' for k in sorted(s)), end='')\n",
            {}, {iniPath()});
    }

    // _dir has to stay declared before store: the initialiser of store calls iniPath(), which
    // reads _dir, and destruction in reverse order lets go of the store before the directory is
    // removed.
    QTemporaryDir _dir;
    std::shared_ptr<PreferenceStore> store = std::make_shared<SettingsPreferenceStore>(iniPath());
    std::shared_ptr<AnalyticsService> analytics = recordingAnalytics();
};

TEST_F(PresentationLaunchTest, UiModeAtLaunchIsStoredOnlyWhenNotConfirmed) {
    struct Case {
        const char* name;
        std::optional<std::string> storedMode;
        std::optional<bool> provisional;
        UiMode expected;
        std::string storedAfter;  // as configparser reads the file
    };
    // A confirmed mode has no provisional key at all, so confirming removes the key instead of
    // storing false. Names match by exact case: "Photo" is unknown, falls back to design and is
    // overwritten as provisional.
    const std::vector<Case> cases = {
        {"first launch", {}, {}, UiMode::design, "tessaryn_ui_mode=design;tessaryn_ui_mode_provisional=true"},
        {"provisional design stays provisional", "design", true, UiMode::design,
         "tessaryn_ui_mode=design;tessaryn_ui_mode_provisional=true"},
        {"provisional photo becomes confirmed", "photo", true, UiMode::photo, "tessaryn_ui_mode=photo"},
        {"confirmed photo is not written", "photo", {}, UiMode::photo, "tessaryn_ui_mode=photo"},
        {"unknown name is design, provisionally",
         "Photo",
         {},
         UiMode::design,
         "tessaryn_ui_mode=design;tessaryn_ui_mode_provisional=true"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The store outlives the cases, and keys that launch wrote for the last one would
        // otherwise count as saved preferences.
        for (const std::string& key : store->keys()) store->remove(key);
        if (c.storedMode) store->setString("tessaryn_ui_mode", *c.storedMode);
        if (c.provisional) store->setBool("tessaryn_ui_mode_provisional", *c.provisional);
        auto providers = container();
        const PresentationAtLaunch launch = launchPresentation(*providers, *store, {});
        EXPECT_EQ(launch.uiMode.mode, c.expected);
        EXPECT_EQ(providers->read(uiModeProvider), c.expected);
        // The whole section is compared, so an extra key written by launch fails the case too.
        EXPECT_EQ(storedByPython(), c.storedAfter);
        // The launch mode is published before any switch, so launch reports no switch.
        EXPECT_EQ(analytics->queuedCount(), 0u);
    }
}

TEST_F(PresentationLaunchTest, CompactLayoutAndMinimumSizeFollowTheSavedWindow) {
    struct Case {
        const char* name;
        std::optional<std::string> preference;
        LaunchWindow window;
        bool compact;
        WindowMinimumSize minimum;
    };
    // The width is compared with 1100 and a smaller one is compact, so 1099.5 gives a minimum
    // width of 560 and 1100.0 gives 960; the height stays 640. A maximised window counts as wide
    // whatever its width, and an explicit on or off is decided without the window.
    const std::vector<Case> cases = {
        {"first launch reads as maximised", {}, {}, false, {960, 640}},
        {"just below the threshold", "auto", {false, 1099.5}, true, {560, 640}},
        {"at the threshold", "auto", {false, 1100.0}, false, {960, 640}},
        {"no saved width counts as wide", {}, {false, std::nullopt}, false, {960, 640}},
        {"maximised ignores a narrow width", "auto", {true, 800.0}, false, {960, 640}},
        {"on wins over a wide window", "on", {true, 1920.0}, true, {560, 640}},
        {"off wins over a narrow window", "off", {false, 700.0}, false, {960, 640}},
        {"unknown preference is auto", "sometimes", {false, 1000.0}, true, {560, 640}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        store->remove("tessaryn_compact_mode");
        if (c.preference) store->setString("tessaryn_compact_mode", *c.preference);
        auto providers = container();
        const PresentationAtLaunch launch = launchPresentation(*providers, *store, c.window);
        EXPECT_EQ(launch.compact.effectiveCompact(), c.compact);
        EXPECT_EQ(launch.minimumSize, c.minimum);
        EXPECT_EQ(providers->read(compactLayoutProvider), c.compact);
        EXPECT_TRUE(providers->notifier(compactModeProvider).seeded());
    }
    // The executable's own floor is the compact minimum, so the two never disagree.
    EXPECT_EQ(windowMinimumSize(true), (WindowMinimumSize{560, 640}));
}

TEST_F(PresentationLaunchTest, SavedWidthFromTheSettingsFileDecidesAtTheThreshold) {
    // Both widths have an exact binary form, so they can be compared for equality after the trip
    // through text.
    for (const auto& [width, compact] : std::vector<std::pair<double, bool>>{{1099.5, true}, {1100.0, false}}) {
        SCOPED_TRACE(width);
        store->setBool("tessaryn_window_maximized", false);
        store->setDouble("tessaryn_window_width", width);
        const std::string text = test::runPython(
            "import configparser, sys\n"
            "c = configparser.ConfigParser()\n"
            "c.read(sys.argv[1])\n"
            "print(float(c['General']['tessaryn_window_width']), end='')\n",
            {}, {iniPath()});
        EXPECT_EQ(std::stod(text), width);
        // What the next run reads back from the file.
        SettingsPreferenceStore reopened(iniPath());
        // A missing maximised flag reads as true and a missing fullscreen flag as false, and
        // either being true makes the window count as maximised. Here the stored flag is false and
        // fullscreen is absent, so the width decides.
        const LaunchWindow window{reopened.getBool("tessaryn_window_maximized").value_or(true) ||
                                      reopened.getBool("tessaryn_window_fullscreen").value_or(false),
                                  reopened.getDouble("tessaryn_window_width")};
        auto providers = container();
        const PresentationAtLaunch launch = launchPresentation(*providers, reopened, window);
        EXPECT_EQ(launch.compact.effectiveCompact(), compact);
        EXPECT_EQ(launch.minimumSize, compact ? (WindowMinimumSize{560, 640}) : (WindowMinimumSize{960, 640}));
    }
}

TEST_F(PresentationLaunchTest, SwitchingTheModeReportsOnlyRealChangesButAlwaysConfirms) {
    auto providers = container();
    launchPresentation(*providers, *store, {});
    UiModeNotifier& mode = providers->notifier(uiModeProvider);

    // Design is already the mode, so no event is queued, yet choosing it by hand drops the
    // provisional key that launch stored.
    QCoro::waitFor(mode.set(UiMode::design, "menu"));
    EXPECT_EQ(analytics->queuedCount(), 0u);
    EXPECT_EQ(storedByPython(), "tessaryn_ui_mode=design");

    QCoro::waitFor(mode.set(UiMode::photo, "menu"));
    EXPECT_EQ(providers->read(uiModeProvider), UiMode::photo);
    EXPECT_EQ(analytics->queuedCount(), 1u);
    EXPECT_EQ(storedByPython(), "tessaryn_ui_mode=photo");
}

TEST_F(PresentationLaunchTest, RegionIsSeededFromItsPreference) {
    // The capitalised name is not recognised and gives automatic, so a stored region has to match
    // exactly.
    for (const auto& [stored, expected] :
         std::vector<std::pair<std::string, ContentRegion>>{{"vietnam", ContentRegion::vietnam},
                                                            {"international", ContentRegion::international},
                                                            {"Vietnam", ContentRegion::automatic}}) {
        SCOPED_TRACE(stored);
        store->setString("tessaryn_content_region", stored);
        auto providers = container();
        // Built before start-up seeds it: the holder's own read gives the same answer.
        EXPECT_EQ(providers->read(contentRegionProvider), expected);
        EXPECT_EQ(launchPresentation(*providers, *store, {}).region, expected);
        EXPECT_EQ(providers->read(contentRegionProvider), expected);
    }
}

}  // namespace
}  // namespace vd
