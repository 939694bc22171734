#include "engine/project_archive/project_file_writer.h"

#include "engine/project_archive/project_archive_encoder.h"
#include "engine/project_archive/project_archive_reader.h"

#include <gtest/gtest.h>

#include <QTemporaryDir>

#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#include <cerrno>

#include <csignal>
#include <fstream>
#include <random>
#include <sstream>
#include <thread>

namespace vd {
namespace {

namespace fs = std::filesystem;

std::string readFile(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream content;
    content << in.rdbuf();
    return content.str();
}

std::string archiveOf(char fill, std::size_t size) {
    ProjectArchive archive;
    archive.add("manifest.json", std::string("{\"version\": 4, \"fill\": \"") + fill + "\"}");
    std::mt19937 random(static_cast<unsigned>(fill));
    std::string payload(size, fill);
    for (char& c : payload) c = static_cast<char>(random());  // hard to deflate, so writing takes a while
    archive.add("assets/a.bin", payload);
    return encodeProjectArchiveSync(archive.entries(), 1700000000);  // one time, so equal saves give equal bytes
}

// Runs `body` in a child process as the unprivileged user, answers its exit status.
int runAsNobody(const std::function<int()>& body) {
    const pid_t child = ::fork();
    if (child == 0) {
        if (::setgid(65534) != 0 || ::setuid(65534) != 0) ::_exit(90);
        ::_exit(body());
    }
    int status = 0;
    ::waitpid(child, &status, 0);
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// Saves the old and a new project to target over and over in a child, SIGKILLs it at a random
// moment, `rounds` times: file must always open as one of the two.
void killSaves(const fs::path& target, const fs::path& file, int rounds) {
    const std::string old = archiveOf('o', 1 << 20);
    const std::string next = archiveOf('n', 1 << 20);
    writeProjectFileSafely(target, old);
    std::mt19937 random(7);
    int sawNew = 0;
    for (int round = 0; round < rounds; ++round) {
        int ready[2];
        ASSERT_EQ(::pipe(ready), 0);
        const pid_t child = ::fork();
        if (child == 0) {
            // Writes the new project, then the old one back, over and over; says when the first save
            // is in, so a busy machine cannot make every round end before it. Both are encoded
            // beforehand so that each stays in the file about as long as the other under any load.
            for (int i = 0;; ++i) {
                writeProjectFileSafely(target, i % 2 == 0 ? next : old);
                if (i == 0) ::close(ready[1]);
            }
        }
        ::close(ready[1]);
        char byte;
        while (::read(ready[0], &byte, 1) < 0 && errno == EINTR) {
        }
        ::close(ready[0]);
        std::this_thread::sleep_for(std::chrono::microseconds(random() % 60000));
        ::kill(child, SIGKILL);
        ::waitpid(child, nullptr, 0);
        const std::string bytes = readFile(file);
        ASSERT_TRUE(bytes == old || bytes == next) << "round " << round << ": " << bytes.size() << " bytes";
        OpenedProjectArchive opened = openProjectArchive(bytes);
        EXPECT_TRUE(opened.reader->loadAsset("assets/a.bin").has_value());
        sawNew += bytes == next;
    }
    EXPECT_GT(sawNew, 0);
    // A temporary file a killed writer left is swept by the next save.
    writeProjectFileSafely(target, old);
    const auto names = std::distance(fs::directory_iterator(file.parent_path()), fs::directory_iterator());
    EXPECT_EQ(names, target == file ? 1 : 2);
}

TEST(ProjectFileWriter, ReplacesTheTargetAndLeavesNothingBeside) {
    QTemporaryDir folder;
    const fs::path target = fs::path(folder.path().toStdString()) / "p.tessaryn";
    writeProjectFileSafely(target, "first");
    writeProjectFileSafely(target, "second");
    EXPECT_EQ(readFile(target), "second");
    EXPECT_EQ(std::distance(fs::directory_iterator(target.parent_path()), fs::directory_iterator()), 1);
}

TEST(ProjectFileWriter, ALinkStaysALinkAndItsTargetIsReplacedBesideItself) {
    QTemporaryDir folder;
    const fs::path root(folder.path().toStdString());
    fs::create_directories(root / "files");
    fs::create_directories(root / "links");
    std::ofstream(root / "files" / "real.tessaryn") << "old";
    // A relative link to a link to the file, and a link whose file is not there yet.
    fs::create_symlink("../files/real.tessaryn", root / "links" / "hop.tessaryn");
    fs::create_symlink("hop.tessaryn", root / "links" / "link.tessaryn");
    fs::create_symlink(root / "files" / "later.tessaryn", root / "links" / "dangling.tessaryn");
    struct stat before {};
    ::stat((root / "files" / "real.tessaryn").c_str(), &before);

    writeProjectFileSafely(root / "links" / "link.tessaryn", "new");
    writeProjectFileSafely(root / "links" / "dangling.tessaryn", "made");

    struct stat after {};
    ::stat((root / "files" / "real.tessaryn").c_str(), &after);
    EXPECT_NE(after.st_ino, before.st_ino) << "replaced by a rename, not rewritten in place";
    EXPECT_EQ(readFile(root / "files" / "real.tessaryn"), "new");
    EXPECT_EQ(readFile(root / "files" / "later.tessaryn"), "made");
    for (const char* link : {"hop.tessaryn", "link.tessaryn", "dangling.tessaryn"})
        EXPECT_TRUE(fs::is_symlink(root / "links" / link)) << link;
    EXPECT_EQ(std::distance(fs::directory_iterator(root / "files"), fs::directory_iterator()), 2);
    EXPECT_EQ(std::distance(fs::directory_iterator(root / "links"), fs::directory_iterator()), 3);
}

TEST(ProjectFileWriter, AFolderThatRefusesNewFilesGetsTheBytesDirectly) {
    QTemporaryDir folder;
    const fs::path root(folder.path().toStdString());
    const fs::path target = root / "p.tessaryn";
    std::ofstream(target) << "old";
    ::chmod(target.c_str(), 0666);
    ::chmod(root.c_str(), 0555);
    const int status = runAsNobody([&] {
        try {
            writeProjectFileSafely(target, "new");
            return 0;
        } catch (const std::exception&) {
            return 1;
        }
    });
    ::chmod(root.c_str(), 0755);
    EXPECT_EQ(status, 0);
    EXPECT_EQ(readFile(target), "new");
}

TEST(ProjectFileWriter, AWriteThatFailsPartWayNeverFallsBackOntoTheTarget) {
    QTemporaryDir folder;
    const fs::path target = fs::path(folder.path().toStdString()) / "p.tessaryn";
    std::ofstream(target) << "the previous project";
    const pid_t child = ::fork();
    if (child == 0) {
        // The disk "fills" after 1 KiB: the temporary write fails with EFBIG.
        ::signal(SIGXFSZ, SIG_IGN);
        const rlimit limit{1024, 1024};
        ::setrlimit(RLIMIT_FSIZE, &limit);
        try {
            writeProjectFileSafely(target, std::string(4096, 'x'));
        } catch (const std::system_error& error) {
            ::_exit(error.code().value() == EFBIG ? 0 : 2);
        }
        ::_exit(1);
    }
    int status = 0;
    ::waitpid(child, &status, 0);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0);
    EXPECT_EQ(readFile(target), "the previous project");
    EXPECT_EQ(std::distance(fs::directory_iterator(target.parent_path()), fs::directory_iterator()), 1);
}

TEST(ProjectFileWriter, KillingASaveAnywhereLeavesTheOldOrTheNewProject) {
    // Saved to the file itself, and to it through a symbolic link (the link is what the user opened).
    for (const bool throughLink : {false, true}) {
        SCOPED_TRACE(throughLink ? "through a link" : "to the file");
        QTemporaryDir folder;
        const fs::path file = fs::path(folder.path().toStdString()) / "p.tessaryn";
        const fs::path target = throughLink ? fs::path(folder.path().toStdString()) / "link.tessaryn" : file;
        if (throughLink) fs::create_symlink("p.tessaryn", target);
        killSaves(target, file, throughLink ? 20 : 50);
        EXPECT_EQ(fs::is_symlink(target), throughLink);
    }
}

}  // namespace
}  // namespace vd
