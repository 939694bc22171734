/*
 * Follows the choice of the data folder through a failed start and the recovery after it. The
 * folder check probes the normal folder and, if it cannot be written, sets a process-wide flag
 * that makes the directory resolve to the fallback. The restore later moves the fallback's files
 * back, but only once that flag is cleared. A next start is therefore imitated by repairing the
 * permissions, clearing the flag and then calling the restore, in that order.
 */
#include "framework/storage/app_data_directory.h"
#include "framework/logging/log_capture.h"
#include "services/storage/data_folder_check.h"
#include "services/storage/fallback_data_restore.h"
#include "storage_test_support.h"

#include <QCoro/QCoroTask>

#include <chrono>

namespace vd {
namespace {

namespace fs = std::filesystem;
using test::AppDataFolders;

using AppDataDirectoryTest = AppDataFolders;

TEST_F(AppDataDirectoryTest, AnswersTheNormalFolderAndFallsBackWhenThePlatformRefusesIt) {
    EXPECT_EQ(QCoro::waitFor(AppDataDirectory::resolve()), normal);

    // The first supplier answers for the normal folder and the second for the fallback. Only the
    // first throws, so the fallback is what gets resolved.
    AppDataDirectory::setSuppliers(
        [this]() -> fs::path {
            throw fs::filesystem_error("create", normal, std::make_error_code(std::errc::permission_denied));
        },
        [this] { return fallback; });
    LogCapture log;
    EXPECT_EQ(AppDataDirectory::resolveNow(), fallback);
    EXPECT_TRUE(fs::is_directory(fallback));
    EXPECT_TRUE(log.contains("AppDataDirectory: " + normal.string() + " refused (Permission denied) - using " +
                             fallback.string()));

    // A platform without any folder is not a file-system refusal: it reaches the caller.
    AppDataDirectory::setSuppliers([]() -> fs::path { throw MissingPlatformDirectoryException("none"); },
                                   [this] { return fallback; });
    EXPECT_THROW(AppDataDirectory::resolveNow(), MissingPlatformDirectoryException);
}

TEST_F(AppDataDirectoryTest, CheckPassesOnAWritableFolderAndLeavesNoProbe) {
    EXPECT_EQ(QCoro::waitFor(DataFolderCheck::run()), std::nullopt);
    EXPECT_FALSE(AppDataDirectory::usingFallback());
    // An empty folder shows that the file written as a probe was removed again.
    EXPECT_TRUE(fs::is_empty(normal));
}

TEST_F(AppDataDirectoryTest, ReadOnlyFolderSwitchesToTheFallback) {
    if (runningAsRoot()) GTEST_SKIP() << "permissions do not bind root";
    fs::create_directories(normal);
    fs::permissions(normal, fs::perms(0555));
    LogCapture log;
    const auto problem = QCoro::waitFor(DataFolderCheck::run());
    ASSERT_TRUE(problem);
    // The probe file is named by the error, the folder is reported.
    EXPECT_EQ(problem->folder, normal.string());
    EXPECT_EQ(problem->reason, "Permission denied");
    EXPECT_EQ(problem->fallbackPath, fallback.string());
    // The mode reported is that of the parent folder, not of the refused folder itself, whose mode
    // here is 0555.
    EXPECT_EQ(problem->parentMode, permissionText(fs::status(normal.parent_path()).permissions()));
    EXPECT_TRUE(problem->toString().ends_with("; fallback in use"));
    EXPECT_TRUE(log.contains("DataFolderCheck: " + normal.string() + " unusable - Permission denied"));
    // The result of the last run stays available to later callers.
    EXPECT_EQ(DataFolderCheck::problem().value(), problem);
    EXPECT_TRUE(AppDataDirectory::usingFallback());
    EXPECT_EQ(AppDataDirectory::resolveNow(), fallback);

    // While the flag is set, a restore does nothing.
    writeText(fallback / "vireldeck" / "recents.json", "{}");
    EXPECT_EQ(restoreFallbackDataNow(), FallbackRestoreResult{});

    // Next start, permissions restored: the data moves back and the fallback goes.
    fs::permissions(normal, fs::perms(0755));
    // The flag lives in memory and would be unset in a new process; here it has to be cleared by
    // hand, or the restore would again do nothing.
    AppDataDirectory::setUsingFallback(false);
    // The three numbers are files moved, conflicts and failures, in the order of the log line.
    EXPECT_EQ(restoreFallbackDataNow(), (FallbackRestoreResult{1, 0, 0}));
    EXPECT_TRUE(log.contains("restoreFallbackData: moved 1, conflicts 0, failed 0"));
    EXPECT_EQ(readText(normal / "vireldeck" / "recents.json"), "{}");
    // The emptied "vireldeck" subfolder must not keep the fallback alive.
    EXPECT_FALSE(fs::exists(fallback));
}

TEST_F(AppDataDirectoryTest, BothFoldersRefusedKeepsTheNormalFolder) {
    if (runningAsRoot()) GTEST_SKIP() << "permissions do not bind root";
    fs::create_directories(normal);
    fs::create_directories(root / "cache");
    fs::permissions(normal, fs::perms(0555));
    // The fallback cannot be created while the folder above it is read-only.
    fs::permissions(root / "cache", fs::perms(0555));
    const auto problem = DataFolderCheck::runNow();
    // Made writable again before ASSERT_TRUE, which leaves the test at once when it fails.
    fs::permissions(root / "cache", fs::perms(0755));
    ASSERT_TRUE(problem);
    EXPECT_EQ(problem->fallbackPath, std::nullopt);
    EXPECT_TRUE(problem->toString().ends_with("; fallback refused too"));
    EXPECT_FALSE(AppDataDirectory::usingFallback());
    // With no usable fallback the run stays on the normal folder, even though writing there fails.
    EXPECT_EQ(AppDataDirectory::resolveNow(), normal);
}

TEST_F(AppDataDirectoryTest, RestoreKeepsTheNewerCopyAndSetsTheOtherAside) {
    using namespace std::chrono_literals;
    // The losing copies are dated back a full hour, so the outcome does not hang on how finely the
    // file system records times or on the order of the writes.
    const auto now = fs::file_time_type::clock::now();
    // Normal copy newer: it stays, the fallback copy is set aside.
    writeText(normal / "a.json", "normal-new");
    writeText(fallback / "a.json", "fallback-old");
    fs::last_write_time(fallback / "a.json", now - 1h);
    // Fallback copy newer: it takes the place, the older normal copy is set aside.
    writeText(normal / "styles" / "b.json", "normal-old");
    writeText(fallback / "styles" / "b.json", "fallback-new");
    fs::last_write_time(normal / "styles" / "b.json", now - 1h);
    writeText(fallback / "c.json", "only-fallback");

    LogCapture log;
    // A conflict also counts as a move: all three files leave the fallback, and two of them met an
    // existing copy.
    EXPECT_EQ(restoreFallbackDataNow(), (FallbackRestoreResult{3, 2, 0}));
    EXPECT_EQ(readText(normal / "a.json"), "normal-new");
    // Whichever side loses, its copy ends up in the normal folder under the added suffix, so
    // neither version is lost.
    EXPECT_EQ(readText(normal / "a.json.before-restore"), "fallback-old");
    EXPECT_EQ(readText(normal / "styles" / "b.json"), "fallback-new");
    EXPECT_EQ(readText(normal / "styles" / "b.json.before-restore"), "normal-old");
    EXPECT_EQ(readText(normal / "c.json"), "only-fallback");
    EXPECT_FALSE(fs::exists(fallback));
    EXPECT_TRUE(log.contains("restoreFallbackData: moved 3, conflicts 2, failed 0"));
}

TEST_F(AppDataDirectoryTest, RestoreRemovesAnEmptyFallbackSilentlyAndKeepsOneWithAFailedMove) {
    fs::create_directories(fallback);
    LogCapture log;
    // Nothing to move gives all zeros, and the empty folder is still deleted, without a log line.
    EXPECT_EQ(restoreFallbackDataNow(), FallbackRestoreResult{});
    EXPECT_FALSE(fs::exists(fallback));
    EXPECT_TRUE(log.lines().empty());

    // "x" is a file in the normal folder, so "x/y.json" cannot be made there.
    writeText(normal / "x", "file");
    writeText(fallback / "x" / "y.json", "kept");
    writeText(fallback / "z.json", "moved");
    // The failure of one file does not stop the rest: "z.json" moves, while "x/y.json" stays in
    // the fallback, which is therefore kept.
    EXPECT_EQ(restoreFallbackDataNow(), (FallbackRestoreResult{1, 0, 1}));
    EXPECT_TRUE(log.contains("restoreFallbackData: could not move x/y.json - "));
    EXPECT_EQ(readText(fallback / "x" / "y.json"), "kept");
    EXPECT_EQ(readText(normal / "z.json"), "moved");
}

TEST_F(AppDataDirectoryTest, RestoreLeavesEverythingWhileTheNormalFolderIsReadOnly) {
    if (runningAsRoot()) GTEST_SKIP() << "permissions do not bind root";
    fs::create_directories(normal);
    writeText(fallback / "a.json", "{}");
    fs::permissions(normal, fs::perms(0555));
    // The result is all zeros and not one failure: the restore gives up before it tries any file.
    EXPECT_EQ(restoreFallbackDataNow(), FallbackRestoreResult{});
    EXPECT_TRUE(fs::exists(fallback / "a.json"));
}

TEST_F(AppDataDirectoryTest, FoldersComeFromThePlatformsDataAndCacheLocations) {
    const QByteArray data = qgetenv("XDG_DATA_HOME");
    const QByteArray cache = qgetenv("XDG_CACHE_HOME");
    qputenv("XDG_DATA_HOME", QByteArray::fromStdString((root / "data").string()));
    qputenv("XDG_CACHE_HOME", QByteArray::fromStdString((root / "cachehome").string()));
    // Drops the fixture's suppliers, so the real platform lookup runs and sees the variables just
    // set.
    AppDataDirectory::reset();
    const fs::path primary = AppDataDirectory::primary();
    const fs::path fallbackFolder = AppDataDirectory::fallback();
    // Put back before the checks, so that a failing one cannot leak the temporary folders into
    // other tests. A variable that was unset comes back empty, which the XDG rules treat alike.
    qputenv("XDG_DATA_HOME", data);
    qputenv("XDG_CACHE_HOME", cache);
    // The added slash demands a folder below the data location, not the location itself.
    EXPECT_TRUE(primary.string().starts_with((root / "data").string() + "/"));
    EXPECT_TRUE(fs::is_directory(primary));
    EXPECT_TRUE(fallbackFolder.string().starts_with((root / "cachehome").string() + "/"));
    EXPECT_EQ(fallbackFolder.filename(), "app_data");
}

TEST_F(AppDataDirectoryTest, ReadOnlyPlatformFolderMovesTheRunToTheCacheAndBackAtTheNextStart) {
    if (runningAsRoot()) GTEST_SKIP() << "permissions do not bind root";
    const QByteArray data = qgetenv("XDG_DATA_HOME");
    const QByteArray cache = qgetenv("XDG_CACHE_HOME");
    qputenv("XDG_DATA_HOME", QByteArray::fromStdString((root / "data").string()));
    qputenv("XDG_CACHE_HOME", QByteArray::fromStdString((root / "cachehome").string()));
    AppDataDirectory::reset();
    // Asking for the primary folder also creates it, so there is something to make read-only next.
    const fs::path platform = AppDataDirectory::primary();
    fs::permissions(platform, fs::perms(0555));

    LogCapture log;
    const auto problem = DataFolderCheck::runNow();
    // The check has set the flag by now, so this answers the cache folder, and the file below is
    // written there.
    const fs::path inUse = AppDataDirectory::resolveNow();
    writeText(inUse / "vireldeck" / "recents.json", R"({"paths":[]})");

    // Next start, permissions restored.
    fs::permissions(platform, fs::perms(0755));
    AppDataDirectory::setUsingFallback(false);
    // Has to run before the variables are put back, because the folders it works on are derived
    // from them.
    const FallbackRestoreResult restored = restoreFallbackDataNow();
    qputenv("XDG_DATA_HOME", data);
    qputenv("XDG_CACHE_HOME", cache);

    // The checks wait until here so that a failed ASSERT cannot skip putting the environment back.
    ASSERT_TRUE(problem);
    EXPECT_TRUE(log.contains("DataFolderCheck: " + platform.string() + " unusable - Permission denied"));
    EXPECT_EQ(inUse.filename(), "app_data");
    EXPECT_TRUE(inUse.string().starts_with((root / "cachehome").string() + "/"));
    EXPECT_EQ(restored, (FallbackRestoreResult{1, 0, 0}));
    EXPECT_TRUE(log.contains("restoreFallbackData: moved 1, conflicts 0, failed 0"));
    EXPECT_EQ(readText(platform / "vireldeck" / "recents.json"), R"({"paths":[]})");
    EXPECT_FALSE(fs::exists(inUse));
}

}  // namespace
}  // namespace vd
