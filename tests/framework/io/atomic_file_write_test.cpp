/*
 * Runs writeFileAtomically in a fresh temporary folder for each test and judges it by what is left
 * there: the target's content and mode, and the list of names beside it. The beforeReplace hook is
 * the lever for most failure cases, since it runs when the new bytes are written but the target
 * still holds the old ones; tests throw, block or kill the process there. Forked children stand in
 * for writers that die without cleaning up, and later writes or an explicit sweep must remove what
 * they left. The last test follows the shared tracker that counts writes from queueing to
 * completion.
 */
#include "framework/io/atomic_file_write.h"
#include "framework/io/atomic_write_tracker.h"

#include "framework/async/worker_pool.h"

#include <gtest/gtest.h>

#include <QTemporaryDir>

#include <sys/stat.h>
#include <sys/wait.h>
#include <sys/xattr.h>
#include <unistd.h>
#include <csignal>

#include <atomic>
#include <cstdlib>
#include <fstream>
#include <future>
#include <sstream>
#include <thread>

namespace vd {
namespace {

namespace fs = std::filesystem;

// A file that cannot be opened reads as an empty string, so callers compare with content that is
// not empty.
std::string readFile(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream content;
    content << in.rdbuf();
    return content.str();
}

// The mask drops the file type bits and keeps the permission, set-id and sticky bits. The struct
// starts zeroed, so a failed stat gives 0.
mode_t modeOf(const fs::path& path) {
    struct stat info {};
    ::stat(path.c_str(), &info);
    return info.st_mode & 07777;
}

std::vector<std::string> namesIn(const fs::path& folder) {
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(folder)) names.push_back(entry.path().filename().string());
    // Directory iteration has no defined order, so the names are sorted to be comparable with a
    // fixed list. Names with a leading dot are included, which is what lets a stray temporary show
    // up.
    std::sort(names.begin(), names.end());
    return names;
}

// Members are initialised in the order they are declared, and each path is built from the one
// above it, so the order must stay. The folder is deleted with dir when the test ends.
class AtomicFileWrite : public ::testing::Test {
  protected:
    QTemporaryDir dir;
    fs::path folder = dir.path().toStdString();
    fs::path target = folder / "project.json";
};

TEST_F(AtomicFileWrite, ReplacesTheContentAndLeavesNoTemporaryBehind) {
    writeFileAtomically(target, "first");
    // The length is given because the text holds a NUL: 6 + 1 + 6 = 13 bytes. Built from the
    // literal alone, the string would end after "second".
    writeFileAtomically(target, std::string("second\0binary", 13));
    EXPECT_EQ(readFile(target), std::string("second\0binary", 13));
    EXPECT_EQ(namesIn(folder), std::vector<std::string>{"project.json"});
    // The file keeps no mark a temporary carried.
    char names[1024];
    const ssize_t size = ::listxattr(target.c_str(), names, sizeof names);
    // An error is reported as -1, which the cast below would turn into an enormous length.
    ASSERT_GE(size, 0);
    // The buffer holds names that each end in a NUL, and every step drops one name with its NUL.
    // Only the "user." names count, as the system may add attributes of its own under other
    // prefixes.
    for (std::string_view name(names, static_cast<std::size_t>(size)); !name.empty();
         name.remove_prefix(std::min(name.size(), name.find('\0') + 1)))
        EXPECT_FALSE(name.starts_with("user.")) << name.substr(0, name.find('\0'));
}

TEST_F(AtomicFileWrite, ModesOfNewAndExistingFiles) {
    // The mask decides the mode of a new file, 0666 without 022 being 0644, so it is fixed here.
    // It belongs to the whole process and is put back at the end.
    const mode_t mask = ::umask(022);
    writeFileAtomically(target, "new");
    EXPECT_EQ(modeOf(target), 0644u) << "a new file";

    ::chmod(target.c_str(), 0640);
    writeFileAtomically(target, "again");
    EXPECT_EQ(modeOf(target), 0640u) << "an existing file keeps its mode";

    const fs::path secret = folder / "endpoint.json";
    writeFileAtomically(secret, "token", {.mode = 0600, .beforeReplace = {}});
    EXPECT_EQ(modeOf(secret), 0600u) << "a given mode";
    ::umask(mask);
}

// Nobody reads the pipe: opening it for writing would wait for ever. It is replaced instead, and
// lends the new file none of its mode.
TEST_F(AtomicFileWrite, APipeAtTheTargetIsReplacedWithoutBeingOpened) {
    const mode_t mask = ::umask(022);
    // The pipe has mode 0, so a mode copied from it would show up as 0 instead of the 0644 of a
    // new file.
    ASSERT_EQ(::mkfifo(target.c_str(), 0), 0);
    writeFileAtomically(target, "written");
    // symlink_status looks at the entry itself, so a link to a regular file would not pass.
    EXPECT_TRUE(fs::is_regular_file(fs::symlink_status(target)));
    EXPECT_EQ(readFile(target), "written");
    EXPECT_EQ(modeOf(target), 0644u);
    ::umask(mask);
}

TEST_F(AtomicFileWrite, FailuresNameThePathAndCauseAndCleanUp) {
    const fs::path missing = folder / "no-such-folder" / "file.json";
    // The whole message is compared, path and system cause included, which EXPECT_THROW alone
    // cannot do.
    try {
        writeFileAtomically(missing, "x");
        FAIL() << "expected an exception";
    } catch (const std::runtime_error& error) {
        EXPECT_EQ(std::string(error.what()),
                  "Could not create a temporary file beside " + missing.string() + ": No such file or directory");
    }

    const fs::path aFolder = folder / "sub";
    fs::create_directory(aFolder);
    EXPECT_THROW(writeFileAtomically(aFolder, "x"), std::runtime_error);
    EXPECT_TRUE(fs::is_directory(aFolder));

    writeFileAtomically(target, "kept");
    EXPECT_THROW(writeFileAtomically(
                     target, "lost",
                     {.mode = {}, .beforeReplace = [](const fs::path&) { throw std::runtime_error("stopped"); }}),
                 std::runtime_error);
    EXPECT_EQ(readFile(target), "kept");
    // One listing covers all three failures: had any of them left its temporary in this folder, a
    // third name would appear.
    EXPECT_EQ(namesIn(folder), (std::vector<std::string>{"project.json", "sub"}));
}

// Runs a writer of target in a child process and kills it: at the rename when atRename, else
// while it is still writing. Returns once the child is gone.
void killWriterOf(const fs::path& target, const std::string& bytes, bool atRename) {
    const fs::path folder = target.parent_path();
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        AtomicWriteOptions options;
        // SIGKILL cannot be caught, so no destructor or handler runs in the child and its finished
        // temporary stays behind.
        if (atRename) options.beforeReplace = [](const fs::path&) { std::raise(SIGKILL); };
        // If the kill never comes, the child leaves through _exit, which skips the exit handlers
        // and stdio buffers copied from the test process. The parent then sees a normal exit and
        // its last assertion fails.
        writeFileAtomically(target, bytes, options);
        ::_exit(0);
    }
    if (!atRename) {
        // Wait until the temporary file has some but not all of the bytes.
        bool partway = false;
        // Polls up to 20,000 times with pauses of 100 microseconds, so for at least two seconds.
        // Any file other than target with a size strictly between 0 and the full length counts as
        // the write in progress, so the folder should hold nothing else of that kind.
        for (int i = 0; i < 20000 && !partway; ++i) {
            for (const auto& entry : fs::directory_iterator(folder)) {
                std::error_code error;
                // The overload with an error code is needed because an entry may vanish between
                // being listed and being measured.
                const auto size = fs::file_size(entry.path(), error);
                if (entry.path() != target && !error && size > 0 && size < bytes.size()) partway = true;
            }
            if (!partway) std::this_thread::sleep_for(std::chrono::microseconds(100));
        }
        ASSERT_TRUE(partway) << "never saw the write in progress";
        ::kill(child, SIGKILL);
    }
    int status = 0;
    // Waiting reaps the child, so its descriptors are closed and its process is gone before the
    // caller inspects the folder.
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL);
}

TEST_F(AtomicFileWrite, AKilledWriterLeavesThePreviousFileWholeAndTheNextWriteSweepsItsTemporary) {
    const std::string previous(1 << 20, 'p');
    for (const bool atRename : {true, false}) {
        SCOPED_TRACE(atRename ? "killed at the rename" : "killed while writing");
        writeFileAtomically(target, previous);
        // Large enough that the kill lands mid-write.
        const std::string next(atRename ? (1 << 20) : (256 << 20), 'n');
        killWriterOf(target, next, atRename);

        EXPECT_EQ(readFile(target), previous);
        const auto names = namesIn(folder);
        ASSERT_EQ(names.size(), 2u) << "the killed writer's temporary file is left beside";
        if (atRename) {
            // names[0] is the temporary only because its name sorts before "project.json", as one
            // with a leading dot does. The other round skips this check, since its temporary holds
            // just part of the bytes.
            EXPECT_EQ(readFile(folder / names[0]), next) << "it was killed after writing all of it";
        }

        writeFileAtomically(target, "after");
        EXPECT_EQ(readFile(target), "after");
        EXPECT_EQ(namesIn(folder), std::vector<std::string>{"project.json"}) << "the leftover is swept";
    }
}

// The temporary file a writer killed at its rename left in folder.
fs::path leftoverIn(const fs::path& folder, const fs::path& target) {
    killWriterOf(target, "left", true);
    for (const auto& entry : fs::directory_iterator(folder))
        if (entry.path() != target && readFile(entry.path()) == "left") return entry.path();
    // An empty path says that no leftover was found.
    return {};
}

TEST_F(AtomicFileWrite, TheSweepTakesOnlyWhatThisUsersWritersLeftAndSparesLiveWriters) {
    // Files the user made, whatever the names: those of temporary files of this build and of
    // earlier ones included.
    const std::vector<std::string> users = {".vireldeck-0123456789abcdef.tmp", ".vd-0123456789abcdef.tmp",
                                            ".notes.tmp-0123456789abcdef", ".project.json.tmp-0123456789abcdef"};
    for (const std::string& name : users) std::ofstream(folder / name) << "mine";
    // A leftover's copy is a file of the user's too, though it carries the mark it was copied with.
    const fs::path leftover = leftoverIn(folder, target);
    ASSERT_FALSE(leftover.empty());
    const fs::path copy = folder / ".vireldeck-00000000000000ff.tmp";
    // --preserve=all carries over the extended attributes along with mode and times, so the mark
    // alone cannot tell the copy from the leftover.
    ASSERT_EQ(std::system(("cp --preserve=all '" + leftover.string() + "' '" + copy.string() + "'").c_str()), 0);
    // A leftover of another user's is theirs to sweep.
    const fs::path theirs = leftoverIn(folder, target);
    // Only root may give a file away. Without root the second leftover stays this user's own, so
    // the check near the end expects it to be swept instead of kept.
    const bool root = ::geteuid() == 0;
    if (root) ASSERT_EQ(::chown(theirs.c_str(), 65534, 65534), 0);

    // A writer of the same target paused just before its rename.
    std::promise<void> paused;
    // Two signals fix the order: paused tells the test that the writer has reached its hook, and
    // resume lets it go on once the fast write has completed. The slow rename is thus the last one
    // and decides the final content.
    std::promise<void> resume;
    std::shared_future<void> resumed = resume.get_future().share();
    std::thread writer([&] {
        writeFileAtomically(target, "slow", {.mode = {}, .beforeReplace = [&](const fs::path&) {
                                                 paused.set_value();
                                                 resumed.wait();
                                             }});
    });
    paused.get_future().wait();
    writeFileAtomically(target, "fast");
    resume.set_value();
    writer.join();

    EXPECT_EQ(readFile(target), "slow") << "the paused writer's temporary file survived the other write";
    EXPECT_FALSE(fs::exists(leftover)) << "this user's writer's leftover is swept";
    EXPECT_EQ(fs::exists(theirs), root) << "another user's leftover stays";
    for (const std::string& name : users) EXPECT_EQ(readFile(folder / name), "mine") << name;
    EXPECT_EQ(readFile(copy), "left");
}

TEST_F(AtomicFileWrite, ConcurrentReadersOnlyEverSeeWholeVersions) {
    writeFileAtomically(target, std::string(256 * 1024, 'a'));
    std::atomic<bool> writing{true};
    std::atomic<int> torn{0};
    std::atomic<int> reads{0};
    std::thread reader([&] {
        while (writing) {
            const std::string seen = readFile(target);
            ++reads;
            // The size is tested first, so front() is never called on an empty string. Each
            // version is one letter repeated, which makes any mix of two versions visible as a
            // differing character.
            if (seen.size() != 256 * 1024 || seen.find_first_not_of(seen.front()) != std::string::npos) ++torn;
        }
    });
    WorkerPool pool(4);
    // Letters repeat after 26 writes, so write 26 is 'a' again. The checks below rely on
    // parallelFor returning only when all 40 writes are done.
    pool.parallelFor(40, [&](int i) { writeFileAtomically(target, std::string(256 * 1024, char('a' + i % 26))); });
    writing = false;
    reader.join();
    EXPECT_EQ(torn.load(), 0) << "of " << reads.load() << " reads";
    EXPECT_EQ(namesIn(folder), std::vector<std::string>{"project.json"});
}

TEST_F(AtomicFileWrite, TheLongestNamesAreWritableAndAFolderIsSweptOnItsOwn) {
    // The temporary name does not grow with the target's: a name of 255 bytes saves.
    const fs::path longest = folder / (std::string(245, 'n') + ".vireldeck");
    writeFileAtomically(longest, "long");
    EXPECT_EQ(readFile(longest), "long");

    // What a killed writer left goes when the folder is swept, with no write into it.
    ASSERT_FALSE(leftoverIn(folder, longest).empty());
    sweepAbandonedTemporaries(folder);
    EXPECT_EQ(namesIn(folder), std::vector<std::string>{longest.filename().string()});
}

TEST_F(AtomicFileWrite, QuitCanWaitForWritesInFlight) {
    AtomicWriteTracker& tracker = AtomicWriteTracker::shared();
    // The tracker is shared by the whole process, so this holds only if every earlier write has
    // ended.
    ASSERT_EQ(tracker.inFlight(), 0);
    std::promise<void> release;
    std::shared_future<void> released = release.get_future().share();
    std::thread writer([&] {
        writeFileAtomically(target, "late",
                            {.mode = {}, .beforeReplace = [released](const fs::path&) { released.wait(); }});
    });
    while (tracker.inFlight() == 0) std::this_thread::yield();

    // The writer is held in its hook, so the wait must run out and report false. After the release
    // the same call returns true well within its ten seconds.
    EXPECT_FALSE(tracker.waitUntilIdle(std::chrono::milliseconds(30)));
    release.set_value();
    EXPECT_TRUE(tracker.waitUntilIdle(std::chrono::seconds(10)));
    writer.join();
    EXPECT_EQ(readFile(target), "late");

    auto queued = tracker.begin();
    EXPECT_EQ(tracker.inFlight(), 1) << "a write counts from when it is queued";
    // Assigning an empty value drops what begin() returned, and that alone ends the count; no file
    // needs to be written.
    queued = {};
    EXPECT_EQ(tracker.inFlight(), 0);
}

}  // namespace
}  // namespace vd
