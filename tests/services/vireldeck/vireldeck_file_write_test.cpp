/*
 * Writes encoded projects to disk and checks what the target holds when the medium is large, when
 * it changes between hashing and writing, and when the writer is killed. Encoding hashes a medium
 * but leaves its bytes in the source file; writeVireldeckFile streams them into the package later.
 * That gap is what the tests work on: the target must end up as a complete package of hashed bytes
 * or stay as it was.
 */
#include "services/vireldeck/vireldeck_package.h"
#include "services/vireldeck/vireldeck_project_file.h"

#include "services/shell/bookmark_store.h"
#include "support/python_runner.h"
#include "support/resident_memory.h"

#include <QCoro/QCoroTask>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <fstream>
#include <functional>
#include <random>
#include <sstream>

namespace vd {
namespace {

namespace fs = std::filesystem;

class VireldeckFileWriteTest : public testing::Test {
  protected:
    fs::path root() const { return fs::path(temp.path().toStdString()); }
    // A medium the user chose, of pseudo-random bytes (nothing a zip could shrink).
    std::string medium(const std::string& name, std::size_t bytes, std::uint32_t seed) {
        // Sources live in their own folder below the root, which counts as one entry when a test
        // lists the root for leftovers.
        const fs::path file = root() / "media_in" / name;
        fs::create_directories(file.parent_path());
        // The caller's seed decides the content: different seeds give media with different tokens,
        // and the same seed gives the same bytes again.
        std::mt19937 random(seed);
        std::string content(bytes, '\0');
        for (char& byte : content) byte = static_cast<char>(random());
        std::ofstream(file, std::ios::binary) << content;
        BookmarkStore::mint(file.string());
        return file.string();
    }
    // No carry is passed, so the medium must be readable at its own path.
    VireldeckEncoded encode(const std::string& screen, const std::string& name) {
        Json section = Json::parse(R"({"showcase":{"settings":{}}})");
        section["showcase"]["settings"]["screen"] = {{"path", screen}};
        EditorDocumentState document;
        document.name = name;
        return QCoro::waitFor(
            encodeVireldeck(section, document, VireldeckMediaRule({root() / "media"}), TessarynProjectService()));
    }
    static std::string read(const fs::path& file) {
        std::ifstream in(file, std::ios::binary);
        std::ostringstream bytes;
        bytes << in.rdbuf();
        return bytes.str();
    }

    QTemporaryDir temp;
};

TEST_F(VireldeckFileWriteTest, AVideoStreamsFromItsFileIntoThePackageWithoutBeingHeld) {
    constexpr std::size_t kVideoBytes = 48 << 20;
    const std::string video = medium("screen.mov", kVideoBytes, 7);
    const VireldeckEncoded encoded = encode(video, "Streamed");
    ASSERT_EQ(encoded.media.size(), 1u);
    EXPECT_EQ(encoded.mediaBytes, static_cast<std::int64_t>(kVideoBytes));
    EXPECT_TRUE(encoded.media[0].bytes.empty()) << "the medium stays in its file until it is written";

    const fs::path target = root() / "Streamed.vireldeck";
    // Measured after encoding, so the growth counted below belongs to the write alone.
    const long before = test::residentKb();
    long peak = before;
    std::vector<double> heard;
    // Memory is sampled at each progress report, during the streaming, because a reading taken
    // after the call would miss a buffer already released.
    const std::int64_t written = writeVireldeckFile(target, encoded, [&](double fraction) {
        heard.push_back(fraction);
        peak = std::max(peak, test::residentKb());
    });
    EXPECT_EQ(written, static_cast<std::int64_t>(fs::file_size(target)));
    // The bound is 12 MiB, a quarter of the 48 MiB video, so holding the video whole would exceed
    // it at once.
    EXPECT_LT(peak - before, 12 * 1024) << "resident memory grew by " << (peak - before) << " kB for a "
                                        << (kVideoBytes >> 20) << " MB video";
    ASSERT_FALSE(heard.empty());
    EXPECT_TRUE(std::is_sorted(heard.begin(), heard.end()));
    EXPECT_DOUBLE_EQ(heard.back(), 1.0);

    // Another reader finds a sound zip whose medium is the video, byte for byte.
    const std::string listing =
        test::runPython(R"(
import hashlib, sys, zipfile
z = zipfile.ZipFile(sys.argv[1])
assert z.testzip() is None
name = [n for n in z.namelist() if n.startswith("media/")][0]
print(hashlib.sha1(z.read(name)).hexdigest() == name[6:46], hashlib.sha1(open(sys.argv[2], "rb").read()).hexdigest() == name[6:46])
)",
                        {}, {QString::fromStdString(target.string()), QString::fromStdString(video)});
    // "media/" is six characters long, so name[6:46] is the 40-digit digest. The first True says
    // the packed bytes hash to their name, the second that the source file does too.
    EXPECT_EQ(listing, "True True\n");
    const VireldeckOpen opened = QCoro::waitFor(openVireldeckFile(target, root() / "media", TessarynProjectService()));
    EXPECT_EQ(opened.document.name, "Streamed");
    EXPECT_EQ(read(opened.appIconMeta["showcase"]["settings"]["screen"]["path"].get<std::string>()), read(video));
}

// Between its hash and the write a medium is changed: the file gets the bytes that were hashed or
// the save fails naming the medium, and the previous file stays as it was.
TEST_F(VireldeckFileWriteTest, AMediumChangedAfterItWasHashedIsWrittenAsHashedOrFailsTheSave) {
    // failure is the end of the expected error message, after the medium's path. Null turns the
    // expectation round: the save must then succeed.
    struct Change {
        const char* name;
        std::function<void(const fs::path&)> apply;
        const char* failure;  // null: the save writes the bytes that were hashed
    };
    const Change changes[] = {
        {"rewritten in place",
         [](const fs::path& file) {
             // Opening for reading and writing keeps the rest of the file, so nine bytes change at
             // 3 MiB while the length stays 4 MiB; the size alone does not give the change away.
             std::fstream(file, std::ios::in | std::ios::out | std::ios::binary).seekp(3 << 20) << "rewritten";
         },
         " changed while it was being saved"},
        {"cut short", [](const fs::path& file) { fs::resize_file(file, 1 << 20); },
         " became shorter while it was being saved"},
        {"replaced by another file",
         [](const fs::path& file) {
             // The rename puts a new file at the path, and the old one lives on only for whoever
             // still has it open. The save is expected to write the old file's bytes.
             std::ofstream(file.string() + ".new", std::ios::binary) << std::string(4 << 20, 'r');
             fs::rename(file.string() + ".new", file);
         },
         nullptr},
    };
    const fs::path target = root() / "Changed.vireldeck";
    for (const Change& change : changes) {
        SCOPED_TRACE(change.name);
        const std::string video = medium("screen.mov", 4 << 20, 3);
        // Read before the change, as the reference for what a successful save must contain.
        const std::string hashed = read(video);
        const VireldeckEncoded encoded = encode(video, "Changed");
        // Puts a complete earlier project at the target, so a failed save has something to
        // preserve.
        writeVireldeckFile(target, encode(medium("before.mov", 1 << 20, 4), "Before"));
        const std::string before = read(target);
        change.apply(video);
        try {
            writeVireldeckFile(target, encoded);
            // Reached only when the write did not throw, which is right just for the row whose
            // failure is null.
            EXPECT_FALSE(change.failure) << "saved";
            VireldeckPackage package(read(target));
            const fs::path media = root() / "out";
            const auto files = package.extractMedia(media)->files();
            ASSERT_EQ(files.size(), 1u);
            // Compared inside EXPECT_TRUE, so a mismatch does not print megabytes of binary data.
            EXPECT_TRUE(read(files.begin()->second) == hashed);
            fs::remove_all(media);
        } catch (const std::runtime_error& error) {
            ASSERT_TRUE(change.failure) << error.what();
            EXPECT_EQ(std::string(error.what()), "Could not write the project archive: " + video + change.failure);
            EXPECT_TRUE(read(target) == before);
        }
        // The two entries are media_in and the target. The extraction folder was removed above, so
        // a third entry would be a temporary of the writer.
        EXPECT_EQ(std::distance(fs::directory_iterator(root()), fs::directory_iterator()), 2) << "no temporary left";
    }
}

TEST_F(VireldeckFileWriteTest, ASaveKilledAtAnyMomentLeavesTheOldFileOrTheNewOne) {
    // Both versions are encoded once, before any fork, so each child inherits them and spends its
    // time only on writing.
    const VireldeckEncoded first = encode(medium("first.mov", 12 << 20, 1), "First");
    const VireldeckEncoded second = encode(medium("second.mov", 12 << 20, 2), "Second");
    const fs::path target = root() / "Killed.vireldeck";
    writeVireldeckFile(target, first);
    const std::string firstProject = first.project;
    const std::string secondProject = second.project;

    // Fixes the series of delays, each from 1 to 120 milliseconds; where in a write the kill lands
    // still depends on the machine.
    std::mt19937 random(66);
    for (int round = 0; round < 20; ++round) {
        const pid_t saver = ::fork();
        ASSERT_GE(saver, 0);
        if (saver == 0) {
            // The child saves the two versions in turn until it is killed.
            try {
                // Even turns write the second version and odd turns the first. The loop has no end
                // of its own, and an exception leaves through _exit, so the child neither runs the
                // rest of the test nor deletes the shared temporary directory.
                for (int i = 0;; ++i) writeVireldeckFile(target, i % 2 ? first : second);
            } catch (...) {
                ::_exit(1);
            }
        }
        ::usleep(std::uniform_int_distribution<useconds_t>(1000, 120000)(random));
        ::kill(saver, SIGKILL);
        // Waiting for the child to be gone ensures that nobody is writing the target while it is
        // read. SIGKILL cannot be caught, so the child had no chance to tidy up.
        int status = 0;
        ::waitpid(saver, &status, 0);

        SCOPED_TRACE("round " + std::to_string(round));
        VireldeckPackage package(read(target));
        const std::string project = package.readProject();
        // Either version is right, as the kill may come before or after the new file took the old
        // one's place; a mixture would equal neither.
        EXPECT_TRUE(project == firstProject || project == secondProject);
        const fs::path media = root() / ("out" + std::to_string(round));
        EXPECT_EQ(package.extractMedia(media)->files().size(), 1u) << "the medium is whole and hashes to its name";
        fs::remove_all(media);
    }
}

}  // namespace
}  // namespace vd
