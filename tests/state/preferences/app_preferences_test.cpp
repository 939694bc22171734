/*
 * Tests the application preferences holder over an in-memory preference store and real files in a
 * temporary directory. Simple choices are there in the first state, while the projects folder,
 * watermark preset and brand kits arrive through a later load that needs the event loop. The
 * fixture's store and directory outlive the containers, so building a second container in a test
 * acts as a restart. The tests cover defaults, round trips, damaged files, the move from the old
 * brand kit form, and a holder destroyed before its load.
 */
#include "state/preferences/app_preferences_notifier.h"

#include "core/config/preference_store_provider.h"
#include "framework/logging/log_capture.h"
#include "framework/prefs/memory_preference_store.h"
#include "framework/providers/provider_container.h"
#include "framework/storage/app_data_directory.h"
#include "state/services/analytics_providers.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <nlohmann/json.hpp>

#include <QCoreApplication>
#include <QCoro/QCoroTask>
#include <QTemporaryDir>

#include <filesystem>
#include <fstream>
#include <sstream>

namespace vd {
namespace {

namespace fs = std::filesystem;

// Stands in for the brand-kit library's reader: the library form keeps its kits' ids, the old
// single-kit form (an object with "accent") becomes one kit "brand_1".
DecodedBrandKits readBrandKitsForTest(const Json& object) {
    DecodedBrandKits decoded;
    if (object.contains("kits")) {
        // A kit without a string id throws as well, through at and get, so a library is either
        // read whole or rejected. An object with neither key gives an empty result that is not
        // marked as migrated.
        if (!object["kits"].is_array()) throw std::runtime_error("kits is not a list");
        decoded.kits.library = object;
        for (const Json& kit : object["kits"]) decoded.kits.kitIds.push_back(kit.at("id").get<std::string>());
    } else if (object.contains("accent")) {
        // An object holding just an accent comes out as version 2 with one kit that has the
        // accent, the id brand_1 and the name My Brand, and with brand_1 active.
        Json kit = object;
        kit["id"] = "brand_1";
        kit["name"] = "My Brand";
        decoded.kits.library = Json{{"version", 2}, {"kits", Json::array({kit})}, {"activeId", "brand_1"}};
        decoded.kits.kitIds = {"brand_1"};
        // Tells the caller that the result differs from what was stored, so it has something to
        // write.
        decoded.migrated = true;
    }
    return decoded;
}

class AppPreferencesTest : public testing::Test {
  protected:
    void SetUp() override {
        ASSERT_TRUE(_temp.isValid());
        dataDir = fs::path(_temp.path().toStdString()) / "data";
        // The suppliers are static and capture this fixture, so TearDown must reset them before
        // the fixture is destroyed; otherwise later code would call into a dead object.
        AppDataDirectory::setSuppliers([this] { return createdDirectory(dataDir); },
                                       [this] { return dataDir.parent_path() / "fallback"; });
    }
    void TearDown() override { AppDataDirectory::reset(); }

    // Every call builds a new holder over the same store and directory. The codecs have to be
    // overridden here because the holder gets its watermark and brand kit readers through a
    // provider.
    std::unique_ptr<ProviderContainer> container() {
        PreferenceCodecs codecs;
        codecs.readWatermarkPreset = watermarkPresetWithoutLogoId;
        codecs.readBrandKits = readBrandKitsForTest;
        return std::make_unique<ProviderContainer>(std::vector<Override>{
            preferenceStoreProvider.overrideWithValue(store), preferenceCodecsProvider.overrideWithValue(codecs),
            analyticsServiceProvider.overrideWithValue(nullptr)});
    }
    // Builds the holder and waits for its JSON stores.
    static const AppPreferences& loaded(ProviderContainer& providers) {
        // waitFor runs the event loop, which the load needs in order to proceed. The returned
        // reference belongs to the container, so keep the container alive while using it.
        QCoro::waitFor(providers.notifier(appPreferencesProvider).loaded());
        return providers.read(appPreferencesProvider);
    }

    static void writeFile(const fs::path& path, const std::string& bytes) {
        // Creates the parent folders first, since an ofstream does not make them. Binary mode
        // keeps the bytes exact for the comparisons.
        fs::create_directories(path.parent_path());
        std::ofstream(path, std::ios::binary) << bytes;
    }
    static std::string readFile(const fs::path& path) {
        // A missing file reads as an empty string, so a test that cares about the difference must
        // check existence too.
        std::ifstream in(path, std::ios::binary);
        std::ostringstream bytes;
        bytes << in.rdbuf();
        return bytes.str();
    }
    static FileBytes bytesOf(const std::string& text) { return FileBytes(text.begin(), text.end()); }

    QTemporaryDir _temp;
    fs::path dataDir;
    // Shared with the containers, so values set by one holder are still there for the next.
    std::shared_ptr<MemoryPreferenceStore> store = std::make_shared<MemoryPreferenceStore>();
};

TEST_F(AppPreferencesTest, NothingStoredGivesTheDefaultsWithConsentSettled) {
    auto providers = container();
    AppPreferences expected;
    // Consent is settled in the very first state, before any file has been read; the two loaded
    // flags below turn true after the load.
    expected.consentResolved = true;
    EXPECT_EQ(providers->read(appPreferencesProvider), expected);
    // Empty stores are read stores: they may be written from now on.
    expected.watermarkPresetLoaded = true;
    expected.brandKitsLoaded = true;
    EXPECT_EQ(loaded(*providers), expected);
    // Reading the defaults must not write them back.
    EXPECT_TRUE(store->keys().empty());
}

TEST_F(AppPreferencesTest, StoredChoicesAreTheFirstState) {
    store->setString("tessaryn_checker_preset_id", "mocha");
    store->setBool("tessaryn_invert_mouse_scroll", true);
    store->setBool("tessaryn_analytics_enabled", false);
    store->setBool("tessaryn_mcp_autostart", true);
    store->setBool("tessaryn_group_folder_icon", false);
    // A copy, not a reference: the temporary container is gone at the end of this statement.
    const AppPreferences prefs = container()->read(appPreferencesProvider);
    EXPECT_EQ(prefs.checkerPresetId, "mocha");
    EXPECT_TRUE(prefs.invertMouseScroll);
    EXPECT_FALSE(prefs.shareUsageData);
    EXPECT_TRUE(prefs.mcpAutoStart);
    EXPECT_FALSE(prefs.showGroupFolderIcon);
    EXPECT_TRUE(prefs.consentResolved);

    store->setString("tessaryn_checker_preset_id", "neon");
    // An unknown preset id falls back to dark.
    EXPECT_EQ(container()->read(appPreferencesProvider).checkerPresetId, "dark");

    // An older version kept the projects folder as plain text in the preference store.
    store->setString("tessaryn_projects_folder", "/home/ann/Old Projects");
    // This value needs the load, not just the first state. It counts here because no folder.json
    // exists; the damaged-file test below shows that the file otherwise takes precedence.
    EXPECT_EQ(loaded(*container()).projectsFolder, "/home/ann/Old Projects");
}

TEST_F(AppPreferencesTest, SwitchesStoreOnlyRealChanges) {
    auto providers = container();
    AppPreferencesNotifier& notifier = providers->notifier(appPreferencesProvider);
    // Sharing is on and autostart is off by default, so both calls ask for the value already held
    // and nothing may reach the store.
    QCoro::waitFor(notifier.setShareUsageData(true));
    QCoro::waitFor(notifier.setMcpAutoStart(false));
    EXPECT_TRUE(store->keys().empty());

    QCoro::waitFor(notifier.toggleShareUsageData());
    QCoro::waitFor(notifier.setMcpAutoStart(true));
    EXPECT_FALSE(providers->read(appPreferencesProvider).shareUsageData);
    EXPECT_EQ(store->getBool("tessaryn_analytics_enabled"), false);
    EXPECT_EQ(store->getBool("tessaryn_mcp_autostart"), true);
}

TEST_F(AppPreferencesTest, JsonStoresSurviveARestart) {
    writeFile(dataDir / "watermark" / "preset.json", R"({"enabled":true,"text":"(c) Ann","logoAssetId":"old"})");
    writeFile(dataDir / "watermark" / "preset_logo.png", "PNGBYTES");
    {
        // The inner scope destroys the first holder before the second is built, so the later
        // values can come from disk alone.
        auto providers = container();
        loaded(*providers);
        QCoro::waitFor(providers->notifier(appPreferencesProvider).setProjectsFolder("/home/ann/Projects"));
    }
    auto providers = container();
    const AppPreferences& prefs = loaded(*providers);
    EXPECT_EQ(prefs.projectsFolder, "/home/ann/Projects");
    // The logo travels as its own file; the stored id would name nothing in a new document.
    EXPECT_EQ(prefs.watermarkPreset, (Json{{"enabled", true}, {"text", "(c) Ann"}}));
    EXPECT_EQ(prefs.watermarkPresetLogoBytes, bytesOf("PNGBYTES"));
    // Compares the exact text, so a change in key names or spacing of the stored form shows up
    // here.
    EXPECT_EQ(readFile(dataDir / "projects" / "folder.json"), R"({"path":"/home/ann/Projects"})");
}

TEST_F(AppPreferencesTest, UnreadableStoresFallBackAndAreKeptUntilTheUserChoosesAgain) {
    const fs::path folder = dataDir / "projects" / "folder.json";
    const fs::path preset = dataDir / "watermark" / "preset.json";
    const fs::path library = dataDir / "brand" / "library.json";
    for (const fs::path& file : {folder, preset, library}) writeFile(file, "{broken");
    // The old plain-text folder must not step in for a damaged folder.json, or the user would
    // silently go back to an outdated choice.
    store->setString("tessaryn_projects_folder", "/legacy/should/not/win");

    auto providers = container();
    AppPreferencesNotifier& notifier = providers->notifier(appPreferencesProvider);
    // Must exist before the refused write below, whose log line it is there to catch.
    LogCapture log;
    const AppPreferences prefs = loaded(*providers);
    EXPECT_EQ(prefs.projectsFolder, std::nullopt);
    EXPECT_EQ(prefs.watermarkPreset, std::nullopt);
    // The flag separates a preset that could not be read from one that was never stored: both have
    // no value, but an empty store would give true here.
    EXPECT_FALSE(prefs.watermarkPresetLoaded);
    EXPECT_FALSE(prefs.brandKitsLoaded);

    // Unrelated changes and refused writers leave every damaged file as it was.
    QCoro::waitFor(notifier.setShareUsageData(false));
    // With the library unread, the state holds no kits. Writing this empty list would wipe out
    // kits that might still be recovered from the damaged file.
    QCoro::waitFor(notifier.setBrandKits({}));
    EXPECT_TRUE(log.contains("brand kits not loaded yet - refusing to overwrite the stored library"));
    for (const fs::path& file : {folder, preset, library}) EXPECT_EQ(readFile(file), "{broken") << file;

    // A folder the user picks now replaces the damaged one, which stays as the backup.
    QCoro::waitFor(notifier.setProjectsFolder("/home/ann/New"));
    EXPECT_EQ(readFile(folder), R"({"path":"/home/ann/New"})");
    EXPECT_EQ(readFile(fs::path(folder.string() + ".bak")), "{broken");
    // A new container shows that the replacement is readable after a restart, not just present in
    // the old holder's state.
    EXPECT_EQ(loaded(*container()).projectsFolder, "/home/ann/New");
}

TEST_F(AppPreferencesTest, OldSingleBrandKitMovesIntoTheLibraryFileOnce) {
    // The old form is spread over two places, the accent in the preference store and the logo in a
    // file directly under brand. Both have to end up under the id brand_1.
    store->setString("tessaryn_brand_kit", R"({"accent":4278190335})");
    writeFile(dataDir / "brand" / "logo.png", "LOGO");
    const fs::path library = dataDir / "brand" / "library.json";
    {
        auto providers = container();
        const AppPreferences& prefs = loaded(*providers);
        EXPECT_EQ(prefs.brandKits.kitIds, std::vector<std::string>{"brand_1"});
        EXPECT_TRUE(prefs.brandKitsLoaded);
        EXPECT_EQ(prefs.brandLogoBytes.at("brand_1"), bytesOf("LOGO"));
    }
    // The logo is moved, not copied: the old path is empty and the bytes sit in the kit's own
    // folder.
    EXPECT_FALSE(fs::exists(dataDir / "brand" / "logo.png"));
    EXPECT_EQ(readFile(dataDir / "brand" / "brand_1" / "logo.png"), "LOGO");
    // Kept to compare with the file after the second start.
    const std::string written = readFile(library);
    EXPECT_EQ(Json::parse(written)["kits"][0]["name"], "My Brand");

    // The next start reads the file and writes nothing: a write would leave a backup copy.
    auto providers = container();
    EXPECT_EQ(loaded(*providers).brandKits.kitIds, std::vector<std::string>{"brand_1"});
    EXPECT_EQ(readFile(library), written);
    EXPECT_FALSE(fs::exists(library.string() + ".bak"));
}

TEST_F(AppPreferencesTest, KitLogosThatCannotBeReadLeaveTheKits) {
    // Each kit's logo is looked for at brand/<id>/logo.png. With the id ../outside that path would
    // resolve to the outside folder next to brand.
    writeFile(dataDir / "brand" / "library.json",
              R"({"version":2,"kits":[{"id":"ok"},{"id":"../outside"},{"id":"folder"},{"id":"pipe"}]})");
    writeFile(dataDir / "brand" / "ok" / "logo.png", "OK");
    // A kit id that climbs out of the brand folder must not reach this file.
    writeFile(dataDir / "outside" / "logo.png", "SECRET");
    // A folder where the logo file should be cannot be read, and a pipe nobody writes to would
    // hold the start: both are set aside.
    fs::create_directories(dataDir / "brand" / "folder" / "logo.png");
    fs::create_directories(dataDir / "brand" / "pipe");
    // Opening a pipe for reading blocks until a writer appears, so a plain open would hang this
    // test rather than fail it.
    ASSERT_EQ(::mkfifo((dataDir / "brand" / "pipe" / "logo.png").c_str(), 0600), 0);
    auto providers = container();
    const AppPreferences& prefs = loaded(*providers);
    // All four kits stay in the library; a bad logo costs a kit its picture, not its entry.
    EXPECT_EQ(prefs.brandKits.kitIds, (std::vector<std::string>{"ok", "../outside", "folder", "pipe"}));
    EXPECT_EQ(prefs.brandLogoBytes.size(), 1u);
    EXPECT_EQ(prefs.brandLogoBytes.at("ok"), bytesOf("OK"));
    // symlink_status looks at the directory entry itself and does not open it, so the check cannot
    // block on the pipe.
    for (const char* kit : {"folder", "pipe"})
        EXPECT_FALSE(fs::exists(fs::symlink_status(dataDir / "brand" / kit / "logo.png"))) << kit;
}

TEST_F(AppPreferencesTest, AHolderGoneBeforeItsStoresAreReadPublishesNothing) {
    writeFile(dataDir / "projects" / "folder.json", R"({"path":"/p"})");
    auto providers = container();
    // This read builds the holder. The folder is still unset although its file exists, which shows
    // that the load has not run yet.
    EXPECT_EQ(providers->read(appPreferencesProvider).projectsFolder, std::nullopt);
    providers.reset();
    // The load was waiting for the next turn of the event loop; it must find the holder gone.
    QCoreApplication::processEvents();
    // A second pass picks up anything the first one left queued. A load that still used the
    // destroyed holder would show itself in one of these.
    QCoreApplication::processEvents();
    EXPECT_EQ(readFile(dataDir / "projects" / "folder.json"), R"({"path":"/p"})");
}

}  // namespace
}  // namespace vd
