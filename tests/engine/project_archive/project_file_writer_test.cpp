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

// The save fails with its reason and never touches the file, however often it is tried and
// wherever it is killed: the previous project is what the user has.
TEST(ProjectFileWriter, AFolderThatTakesNoNewFileLeavesTheFileAsItWasAndSaysWhy) {
    QTemporaryDir folder;
    const fs::path root(folder.path().toStdString());
    const fs::path target = root / "p.tessaryn";
    const std::string old = archiveOf('o', 1 << 20);
    std::ofstream(target, std::ios::binary) << old;
    ::chmod(target.c_str(), 0666);
    ::chmod(root.c_str(), 0555);
    const std::string next = archiveOf('n', 1 << 20);
    const int status = runAsNobody([&] {
        try {
            writeProjectFileSafely(target, next);
            return 1;
        } catch (const std::runtime_error& error) {
            const std::string why = error.what();
            return why.find("its folder takes no new file (Permission denied)") != std::string::npos &&
                           why.find("left as it was") != std::string::npos
                       ? 0
                       : 2;
        }
    });
    EXPECT_EQ(status, 0);
    std::mt19937 random(11);
    for (int round = 0; round < 10; ++round) {
        const pid_t child = ::fork();
        if (child == 0) {
            if (::setgid(65534) != 0 || ::setuid(65534) != 0) ::_exit(90);
            for (;;) {
                try {
                    writeProjectFileSafely(target, next);
                } catch (const std::runtime_error&) {
                }
            }
        }
        std::this_thread::sleep_for(std::chrono::microseconds(random() % 20000));
        ::kill(child, SIGKILL);
        ::waitpid(child, nullptr, 0);
        ASSERT_TRUE(readFile(target) == old) << "round " << round;
    }
    ::chmod(root.c_str(), 0755);
    EXPECT_EQ(std::distance(fs::directory_iterator(root), fs::directory_iterator()), 1);
}

// A pipe, a device or a folder where the project file should be is refused at once: nothing
// opens it, so nothing waits for a reader, and it stays what it was.
TEST(ProjectFileWriter, ATargetThatIsNoRegularFileIsRefusedWithoutOpeningIt) {
    QTemporaryDir folder;
    const fs::path root(folder.path().toStdString());
    const fs::path pipe = root / "pipe.tessaryn";
    ASSERT_EQ(::mkfifo(pipe.c_str(), 0666), 0);
    const fs::path aFolder = root / "folder.tessaryn";
    fs::create_directory(aFolder);
    fs::create_symlink("pipe.tessaryn", root / "link.tessaryn");
    for (const fs::path& target : {pipe, aFolder, root / "link.tessaryn"}) {
        SCOPED_TRACE(target.filename().string());
        try {
            writeProjectFileSafely(target, "new");
            ADD_FAILURE() << "saved";
        } catch (const std::runtime_error& error) {
            EXPECT_TRUE(std::string(error.what()).ends_with(": not a regular file")) << error.what();
        }
    }
    EXPECT_TRUE(fs::is_fifo(pipe));
    EXPECT_TRUE(fs::is_directory(aFolder));
    EXPECT_TRUE(fs::is_symlink(root / "link.tessaryn"));
    EXPECT_EQ(std::distance(fs::directory_iterator(root), fs::directory_iterator()), 3);
}

// In a folder everyone may write to and whose sticky bit keeps each entry its owner's, a link is
// followed only when its owner is the user or the folder's owner, as the kernel follows one there.
TEST(ProjectFileWriter, ALinkAStrangerPlantedInASharedFolderIsNotFollowed) {
    if (::geteuid() != 0) GTEST_SKIP() << "making a link of another user's takes root";
    constexpr uid_t kStranger = 65534;
    struct Row {
        const char* name;
        mode_t folderMode;
        uid_t folderOwner;
        uid_t linkOwner;
        bool followed;
    };
    const Row rows[] = {
        {"the user's own link in a shared folder", 01777, 0, 0, true},
        {"the shared folder's owner's link", 01777, kStranger, kStranger, true},
        {"a stranger's link in a shared folder", 01777, 0, kStranger, false},
        {"a stranger's link in a folder without the sticky bit", 0777, 0, kStranger, true},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        QTemporaryDir folder;
        const fs::path root(folder.path().toStdString());
        const fs::path shared = root / "shared";
        fs::create_directory(shared);
        ASSERT_EQ(::chown(shared.c_str(), row.folderOwner, row.folderOwner), 0);
        ASSERT_EQ(::chmod(shared.c_str(), row.folderMode), 0);
        const fs::path victim = root / "victim.tessaryn";
        std::ofstream(victim) << "the victim's file";
        const fs::path link = shared / "p.tessaryn";
        fs::create_symlink(victim, link);
        ASSERT_EQ(::lchown(link.c_str(), row.linkOwner, row.linkOwner), 0);
        try {
            writeProjectFileSafely(link, "saved");
            EXPECT_TRUE(row.followed) << "saved through the link";
        } catch (const std::runtime_error& error) {
            EXPECT_FALSE(row.followed) << error.what();
            EXPECT_EQ(std::string(error.what()), "Will not save through " + link.string() +
                                                     ": another user made this link in a folder everyone may write to");
        }
        EXPECT_EQ(readFile(victim), row.followed ? "saved" : "the victim's file");
        EXPECT_TRUE(fs::is_symlink(link));
    }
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
