/*
 * Saves a project whose screen video has gone from disk and checks where the encoder finds the
 * video's bytes again. The fixture encodes and writes the project once, then deletes the video;
 * each test encodes again with a VireldeckCarry naming a file to be replaced, the media folder and
 * the token each path had. What was found shows first in the encoded result (media, missing,
 * unusable, tokenOfPath) and then in the written file, which is tested as a zip and in most tests
 * reopened.
 */
#include "services/vireldeck/vireldeck_carried_media.h"

#include "services/shell/bookmark_store.h"
#include "services/vireldeck/vireldeck_package.h"
#include "services/vireldeck/vireldeck_project_file.h"

#include <QCoro/QCoroTask>
#include <QProcess>
#include <QTemporaryDir>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <sys/stat.h>

#include <fstream>
#include <functional>
#include <random>
#include <sstream>

namespace vd {
namespace {

namespace fs = std::filesystem;

// A project saved with a screen video whose file then went: what the next save over that file, or
// to another, makes of it.
class VireldeckCarriedMediaTest : public testing::Test {
  protected:
    // The video must exist for both the encode and the write, because an encoded medium is read
    // from its file when the project is written. Deleting it is therefore the last step.
    void SetUp() override {
        // A fixed seed gives the same bytes, and so the same token, on each run.
        std::mt19937 random(11);
        video.resize(96 * 1024);
        for (char& byte : video) byte = static_cast<char>(random());
        std::ofstream(screen, std::ios::binary) << video;
        BookmarkStore::mint(screen.string());
        // Kept for the whole test: its tokenOfPath is what later lets a save link the gone path to
        // a token.
        first = encode("First", {});
        writeVireldeckFile(saved, first);
        fs::remove(screen);
    }

    fs::path root() const { return fs::path(temp.path().toStdString()); }
    // The section names the video by its original path even after the file is deleted, so a later
    // call can only get the bytes through the carry.
    VireldeckEncoded encode(const std::string& name, VireldeckCarry carry) {
        Json section = Json::parse(R"({"showcase":{"settings":{}}})");
        section["showcase"]["settings"]["screen"] = {{"mode", "video"}, {"path", screen.string()}};
        return encodeSection(section, name, std::move(carry));
    }
    VireldeckEncoded encodeSection(const Json& section, const std::string& name, VireldeckCarry carry) {
        EditorDocumentState document;
        // The name is the one part of the document that is set, and it differs between saves, so a
        // reopened file shows which save it holds.
        document.name = name;
        // Blocks until the coroutine is done, so the section and document it was given outlive it.
        return QCoro::waitFor(encodeVireldeck(section, document, VireldeckMediaRule({media}), TessarynProjectService(),
                                              {}, std::move(carry)));
    }
    // After an open this path leads to the extracted copy, not to the video's first place. A
    // section without a string there throws and fails the test.
    static std::string screenOf(const VireldeckOpen& opened) {
        return opened.appIconMeta["showcase"]["settings"]["screen"]["path"].get<std::string>();
    }
    // Fills the replaced file, the media folder and the first save's path-to-token map. The
    // remaining projectFile keeps its default, so a test about the project's own file sets it
    // separately.
    VireldeckCarry carryFrom(fs::path replaced) const { return {std::move(replaced), media, first.tokenOfPath}; }
    static std::string read(const fs::path& file) {
        std::ifstream in(file, std::ios::binary);
        std::ostringstream bytes;
        bytes << in.rdbuf();
        return bytes.str();
    }
    // unzip -t reads each member and compares its checksum, giving exit code 0 when all agree. The
    // ASSERT leaves only this helper when it fails; the calling test goes on.
    static void expectSoundZip(const fs::path& file) {
        QProcess unzip;
        unzip.start(QStringLiteral("unzip"), {QStringLiteral("-tq"), QString::fromStdString(file.string())});
        ASSERT_TRUE(unzip.waitForFinished(30000));
        EXPECT_EQ(unzip.exitCode(), 0) << unzip.readAllStandardOutput().toStdString();
    }

    // Must stay above the paths below: members are initialised in order of declaration, and each
    // path calls root(), which reads this directory.
    QTemporaryDir temp;
    const fs::path screen = root() / "screen.mp4";
    const fs::path saved = root() / "Kept.vireldeck";
    const fs::path media = root() / "media";
    std::string video;
    VireldeckEncoded first;
};

// The file written over is also the only source of the video, so the save must take the bytes out
// of the old file before the new one stands in its place.
TEST_F(VireldeckCarriedMediaTest, AGoneMediumComesFromTheFileItReplacesVerifiedAndTheFileReopensWithIt) {
    ASSERT_EQ(first.media.size(), 1u);
    const std::string token = first.media[0].token;
    {
        const VireldeckEncoded again = encode("Edited", carryFrom(saved));
        // The streamed message is evaluated only when the expectation fails, that is when the list
        // has a front element to read.
        EXPECT_TRUE(again.missing.empty()) << again.missing.front().second;
        ASSERT_EQ(again.media.size(), 1u);
        EXPECT_EQ(again.media[0].token, token);
        EXPECT_EQ(again.media[0].fileName, "screen.mp4");
        EXPECT_EQ(again.mediaBytes, static_cast<std::int64_t>(video.size()));
        EXPECT_EQ(again.tokenOfPath, first.tokenOfPath) << "a later save finds it under the same token";
        writeVireldeckFile(saved, again);
    }
    expectSoundZip(saved);

    // Opened into a folder of its own, so the video has to come out of the written file and not
    // from a copy in the media folder.
    const VireldeckOpen reopened =
        QCoro::waitFor(openVireldeckFile(saved, root() / "reopened", TessarynProjectService()));
    EXPECT_EQ(reopened.document.name, "Edited");
    const std::string shown = reopened.appIconMeta["showcase"]["settings"]["screen"]["path"];
    EXPECT_EQ(read(shown), video);
}

// A copy already in the media folder under the medium's name and size, spoiled in place: it is set
// aside, and the medium taken again from the file, checked as it streams.
TEST_F(VireldeckCarriedMediaTest, ADamagedCopyInTheMediaFolderIsSetAsideAndTheMediumTakenAgainFromTheFile) {
    const std::string token = first.media.at(0).token;
    // A token is 40 hex digits plus an extension; the digits alone name the folder and the
    // recorded name is the file in it.
    const fs::path copy = media / token.substr(0, 40) / "screen.mp4";
    // As long as the video, so a comparison of sizes would accept it and only the digest tells the
    // two apart.
    const std::string spoiled(video.size(), 'x');
    fs::create_directories(copy.parent_path());
    std::ofstream(copy, std::ios::binary) << spoiled;
    {
        const VireldeckEncoded again = encode("Edited", carryFrom(saved));
        EXPECT_TRUE(again.missing.empty());
        // A damaged copy does not make the medium unusable as long as another source yields bytes
        // that match the token.
        EXPECT_TRUE(again.unusable.empty());
        ASSERT_EQ(again.media.size(), 1u);
        EXPECT_EQ(again.media[0].token, token);
        writeVireldeckFile(saved, again);
    }
    expectSoundZip(saved);
    EXPECT_EQ(read(copy), video);
    std::vector<std::string> aside;
    for (const auto& entry : fs::directory_iterator(copy.parent_path()))
        if (entry.path().filename().string().starts_with("screen.mp4.damaged-")) aside.push_back(read(entry.path()));
    // Comparing with a list of one checks two things: exactly one file was set aside, and it still
    // holds the spoiled bytes.
    EXPECT_EQ(aside, std::vector<std::string>{spoiled});
    const VireldeckOpen reopened =
        QCoro::waitFor(openVireldeckFile(saved, root() / "reopened", TessarynProjectService()));
    EXPECT_EQ(read(screenOf(reopened)), video);
}

// The open project's own copy of its video, spoiled in place: the save takes the video from the
// project's file, not the spoiled bytes under a new name.
TEST_F(VireldeckCarriedMediaTest, AnOpenProjectsCopyChangedInPlaceIsTakenAgainFromItsFile) {
    const std::string token = first.media.at(0).token;
    const VireldeckOpen opened = QCoro::waitFor(openVireldeckFile(saved, media, TessarynProjectService()));
    // files() maps token to path, while the carry wants path to token, so the map is turned round.
    std::map<std::string, std::string> tokenOfPath;
    for (const auto& [held, file] : opened.media->files()) tokenOfPath[file.string()] = held;
    const fs::path copy = screenOf(opened);
    ASSERT_EQ(read(copy), video);
    // Opening for both reading and writing does not truncate: 16 bytes change at the front and the
    // length stays 98,304.
    std::fstream(copy, std::ios::in | std::ios::out | std::ios::binary) << std::string(16, 'x');
    {
        // The section's path now leads to a file that exists but no longer matches its token,
        // unlike the other tests, where the path leads nowhere.
        const VireldeckEncoded again =
            encodeSection(opened.appIconMeta, "Edited", VireldeckCarry{saved, media, tokenOfPath, saved});
        EXPECT_TRUE(again.missing.empty());
        ASSERT_EQ(again.media.size(), 1u);
        EXPECT_EQ(again.media[0].token, token);
        writeVireldeckFile(saved, again);
    }
    const VireldeckOpen reopened =
        QCoro::waitFor(openVireldeckFile(saved, root() / "reopened", TessarynProjectService()));
    EXPECT_EQ(read(screenOf(reopened)), video);
}

// A save to another name looks in the project's own file as a save over it does, and a save
// over another project's file still looks in the project's own first.
TEST_F(VireldeckCarriedMediaTest, ASaveToAnotherNameTakesTheGoneMediumFromTheProjectsOwnFile) {
    const std::string token = first.media.at(0).token;
    const fs::path other = root() / "Other.vireldeck";
    // A valid package of the same project with no media, so looking in the replaced file finds
    // nothing to take.
    std::ofstream(other, std::ios::binary) << writeVireldeckPackage(first.project, {});
    for (const fs::path& target : {root() / "New.vireldeck", other}) {
        SCOPED_TRACE(target.filename().string());
        VireldeckCarry carry = carryFrom(target);
        carry.projectFile = saved;
        const VireldeckEncoded encoded = encode("Saved as", carry);
        EXPECT_TRUE(encoded.missing.empty());
        ASSERT_EQ(encoded.media.size(), 1u);
        EXPECT_EQ(encoded.media[0].token, token);
        writeVireldeckFile(target, encoded);
        expectSoundZip(target);
        const VireldeckOpen reopened =
            QCoro::waitFor(openVireldeckFile(target, root() / "reopened", TessarynProjectService()));
        EXPECT_EQ(read(screenOf(reopened)), video);
    }
}

// Where no file looked in proves it holds the medium's bytes, the save goes without it, naming it,
// and neither blocks nor fails: as not found when none holds it, as unusable when one held it.
TEST_F(VireldeckCarriedMediaTest, WithoutBytesProvenByItsTokenTheMediumIsLeftOutAndNamed) {
    const std::string token = first.media.at(0).token;
    const auto writeFile = [](const fs::path& file, const std::string& bytes) {
        std::ofstream(file, std::ios::binary) << bytes;
    };
    // One bit of the first byte is flipped (0x41 would become 0x40). Length and zip checksum are
    // in order, so only hashing against the token shows that the bytes are wrong.
    const auto forged = [&] {
        const fs::path file = root() / "Forged.vireldeck";
        std::string other = video;
        other[0] = static_cast<char>(other[0] ^ 1);
        writeFile(file, writeVireldeckPackage(first.project, {{token, "screen.mp4", other}}));
        return file;
    };
    // carry is a function so that a row makes its files when its turn comes; made with the table,
    // they would be lost to the clearing of the media folder after each row. held says which list
    // must name the medium.
    struct Row {
        const char* name;
        std::function<VireldeckCarry()> carry;
        bool held = false;
    };
    const Row rows[] = {
        {"a new file", [&] { return carryFrom(root() / "New.vireldeck"); }},
        {"no file named", [&] { return carryFrom({}); }},
        {"a path no save embedded",
         [&] {
             // The saved file does hold the video, but with an empty map nothing links the path to
             // a token to look for.
             return VireldeckCarry{saved, media, {}};
         }},
        {"other bytes under its token", [&] { return carryFrom(forged()); }, true},
        {"other bytes under its token, and a damaged copy in the media folder",
         [&] {
             fs::create_directories(media / token.substr(0, 40));
             writeFile(media / token.substr(0, 40) / "screen.mp4", std::string(video.size(), 'x'));
             return carryFrom(forged());
         },
         true},
        {"a pipe in the file's place",
         [&] {
             // Opening a pipe for reading normally waits for a writer, and none comes, so a plain
             // open would hang this row.
             const fs::path pipe = root() / "Pipe.vireldeck";
             EXPECT_EQ(::mkfifo(pipe.c_str(), 0600), 0);
             return carryFrom(pipe);
         }},
        {"no project file",
         [&] {
             writeFile(root() / "Junk.vireldeck", "PK not a zip at all");
             return carryFrom(root() / "Junk.vireldeck");
         }},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        const VireldeckEncoded encoded = encode("Edited", row.carry());
        EXPECT_TRUE(encoded.media.empty());
        const auto& named = row.held ? encoded.unusable : encoded.missing;
        // The two lists exclude each other: a medium is reported as missing or as unusable, not as
        // both.
        EXPECT_EQ((row.held ? encoded.missing : encoded.unusable).size(), 0u);
        ASSERT_EQ(named.size(), 1u);
        EXPECT_EQ(named[0].first, screen.string());
        EXPECT_TRUE(encoded.tokenOfPath.empty());
        const fs::path target = root() / "Without.vireldeck";
        writeVireldeckFile(target, encoded);
        expectSoundZip(target);
        // Clears what this row put into the media folder, so the next row cannot find it there.
        fs::remove_all(media);
    }
}

}  // namespace
}  // namespace vd
