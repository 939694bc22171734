/*
 * Round-trips a showcase section and an editor document through encodeVireldeck,
 * vireldeckPackageBytes and decodeVireldeck, using real files in a temporary directory. Source
 * media lie in media_in and decoded media land in media, so a path tells which side produced it.
 * BookmarkStore::mint marks a path as chosen by the user and has to run before the encode, or a
 * file in media_in is refused. Refusals are compared as the full text of VireldeckFileException,
 * which pins both the kind and the detail. Coroutines are driven to their end with QCoro::waitFor.
 */
#include "services/vireldeck/vireldeck_project_file.h"

#include "engine/project_archive/project_archive.h"
#include "engine/project_archive/project_archive_encoder.h"
#include "services/shell/bookmark_store.h"
#include "services/vireldeck/vireldeck_file_exception.h"
#include "services/vireldeck/vireldeck_package.h"
#include "support/python_runner.h"

#include <QCoro/QCoroTask>
#include <QTemporaryDir>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <sys/stat.h>
#include <unistd.h>

#include <fstream>
#include <sstream>

namespace vd {
namespace {

namespace fs = std::filesystem;

// GoogleTest builds a new fixture for each test, so none sees the media folder or packages of
// another.
class VireldeckProjectFileTest : public testing::Test {
  protected:
    fs::path root() const { return fs::path(temp.path().toStdString()); }
    // The stream is a temporary that closes at the end of its statement, so the bytes are on disk
    // before the path is handed out.
    std::string write(const std::string& name, const std::string& bytes) {
        const fs::path file = root() / "media_in" / name;
        fs::create_directories(file.parent_path());
        std::ofstream(file, std::ios::binary) << bytes;
        return file.string();
    }
    // A file that can't be opened reads as an empty string, so comparing with non-empty text also
    // proves that the file exists.
    static std::string read(const fs::path& file) {
        std::ifstream in(file, std::ios::binary);
        std::ostringstream bytes;
        bytes << in.rdbuf();
        return bytes.str();
    }
    // The decode's refusal, as text.
    static std::string refusalOf(std::string bytes, fs::path media) {
        // The lambda captures nothing and takes its arguments by value: parameters are copied into
        // the coroutine frame and outlive every suspension, while captures would live only as long
        // as the lambda object.
        auto attempt = [](std::string file, fs::path folder) -> Task<std::string> {
            try {
                co_await decodeVireldeck(std::move(file), std::move(folder), TessarynProjectService());
            } catch (const VireldeckFileException& error) {
                co_return error.what();
            }
            // An empty answer means the decode went through, which no expected refusal text can
            // match.
            co_return "";
        };
        return QCoro::waitFor(attempt(std::move(bytes), std::move(media)));
    }

    // Allows the folder that decodes plant into. Files in media_in lie outside it and depend on
    // being minted.
    VireldeckMediaRule rule() const { return VireldeckMediaRule({root() / "media"}); }

    QTemporaryDir temp;
};

// Covers three cases at once: a file present, a second path with the same bytes, and a path to
// nothing.
TEST_F(VireldeckProjectFileTest, MediaTravelInsideTheFileAndComeBackAsLocalFiles) {
    const std::string shot = write("IMG_0042.PNG", "picture bytes");
    const std::string sameBytes = write("copy.png", "picture bytes");
    const std::string gone = (root() / "media_in" / "gone.mov").string();
    // Chosen by the user, in a panel or by a drop.
    for (const std::string& path : {shot, sameBytes, gone}) BookmarkStore::mint(path);
    Json section = Json::parse(R"({"showcase":{"settings":{}}})");
    // The screen setting nests its path in an object while the other two hold a bare string, so
    // both shapes are collected and rewritten.
    section["showcase"]["settings"]["screen"] = {{"path", shot}};
    section["showcase"]["settings"]["iconImage"] = sameBytes;
    section["showcase"]["settings"]["backdropImage"] = gone;
    EditorDocumentState document;
    document.name = "Launch";

    const VireldeckEncoded encoded =
        QCoro::waitFor(encodeVireldeck(section, document, rule(), TessarynProjectService()));
    // A missing file is reported next to the result and does not fail the encode.
    ASSERT_EQ(encoded.missing.size(), 1u);
    EXPECT_EQ(encoded.missing[0].first, gone);
    // "picture bytes" has 13 characters; storing both copies would give 26. The names end in .PNG
    // and .png, so the case of the extension doesn't separate them.
    EXPECT_EQ(encoded.mediaBytes, 13) << "identical bytes and extension are stored once";
    const fs::path file = root() / "Launch.vireldeck";
    std::ofstream(file, std::ios::binary) << vireldeckPackageBytes(encoded);
    // Python's zipfile serves as an independent reader. testzip returns None when each entry
    // matches its checksum, and infolist keeps the archive's order, which the index checks below
    // rely on.
    const std::string listing = test::runPython(R"(
import json, sys, zipfile
z = zipfile.ZipFile(sys.argv[1])
assert z.testzip() is None
print(json.dumps([[i.filename, i.compress_type] for i in z.infolist()]))
)",
                                                {}, {QString::fromStdString(file.string())});
    const nlohmann::json entries = nlohmann::json::parse(listing);
    ASSERT_EQ(entries.size(), 3u);
    EXPECT_EQ(entries[0][0], "vireldeck.json");
    EXPECT_EQ(entries[1][0], "project.tessaryn");
    // Past the six-character prefix, the token is 40 characters of digest plus ".png", 44 in all.
    const std::string token = entries[2][0].get<std::string>().substr(6);
    EXPECT_EQ(token.size(), 44u);
    EXPECT_TRUE(token.ends_with(".png"));
    for (const auto& entry : entries) EXPECT_EQ(entry[1], 0) << "every entry is stored";

    const fs::path media = root() / "media";
    const VireldeckOpen opened =
        QCoro::waitFor(decodeVireldeck(vireldeckPackageBytes(encoded), media, TessarynProjectService()));
    EXPECT_EQ(opened.document.name, "Launch");
    const Json& settings = opened.appIconMeta["showcase"]["settings"];
    // Back under the name the first of them had, in a folder named by the bytes' digest.
    const fs::path planted = media / token.substr(0, 40) / "IMG_0042.PNG";
    EXPECT_EQ(settings["screen"]["path"], planted.string());
    EXPECT_EQ(settings["iconImage"], planted.string());
    EXPECT_EQ(settings["backdropImage"], gone) << "a missing file the user chose stays an absolute path";
    EXPECT_EQ(read(planted), "picture bytes");
}

TEST_F(VireldeckProjectFileTest, AnEditorProjectOrADamagedOneIsRefusedByItsProblem) {
    EditorDocumentState document;
    // A bare editor project, not wrapped in a package, gets its own kind of refusal instead of
    // counting as damaged.
    const std::string project = QCoro::waitFor(TessarynProjectService().saveToBytes(document));
    EXPECT_EQ(refusalOf(project, root() / "media"), "VireldeckFileException(tessarynFile)");
    EXPECT_EQ(refusalOf("plain text", root() / "media"), "VireldeckFileException(broken: not a zip archive)");
    // An editor project inside that a later build wrote says so, rather than that the file is damaged.
    const std::string newer = encodeProjectArchiveSync({{"manifest.json", R"({"version": 9})"}});
    // The package around the project is well formed and has no media, so the refusal can only come
    // from the project's version, 9 against a maximum of 6.
    EXPECT_EQ(refusalOf(writeVireldeckPackage(newer, {}), root() / "media"),
              "VireldeckFileException(newerVersion: project: Unsupported .tessaryn format version: 9 (max supported: "
              "6))");
    // All three refusals came before anything was planted, since even the folder was not created.
    EXPECT_FALSE(fs::exists(root() / "media"));
}

TEST_F(VireldeckProjectFileTest, OnlyFilesTheUserChoseOrAProjectBroughtAreRead) {
    const std::string chosen = write("chosen.png", "mine");
    // An ordinary readable file like the chosen one; the missing mint is the only difference that
    // matters.
    const std::string notChosen = write("secret.png", "not for the file");
    const fs::path fifo = root() / "media_in" / "pipe.png";
    // Opening a FIFO for reading blocks until a writer appears, so an encoder that tried it would
    // hang here.
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    const fs::path big = root() / "media_in" / "huge.mov";
    std::ofstream(big).close();
    // One byte past the limit, the smallest size that must be refused.
    fs::resize_file(big, VireldeckMediaRule::kMaxMediaBytes + 1);  // sparse: costs no disk
    const fs::path dangling = root() / "media_in" / "dangling.png";
    fs::create_symlink(root() / "nowhere.png", dangling);
    // Everything except notChosen and /etc/passwd is minted, so the refusals of the huge file and
    // the system files show that the user's choice doesn't override those limits.
    for (const fs::path& path : {fs::path(chosen), fifo, big, dangling, fs::path("/proc/self/environ"),
                                 fs::path("/dev/zero"), root() / "media_in"})
        BookmarkStore::mint(path.string());

    // Nine paths: one is read, three are reported missing and five refused, with both lists in
    // this order.
    const std::vector<std::string> icons = {chosen,
                                            notChosen,
                                            fifo.string(),
                                            big.string(),
                                            dangling.string(),
                                            "/proc/self/environ",
                                            "/dev/zero",
                                            (root() / "media_in").string(),
                                            "/etc/passwd"};
    Json section = Json::parse(R"({"showcase":{"settings":{}}})");
    section["showcase"]["settings"]["decoyIcons"] = icons;
    const VireldeckEncoded encoded =
        QCoro::waitFor(encodeVireldeck(section, EditorDocumentState{}, rule(), TessarynProjectService()));
    EXPECT_EQ(encoded.mediaBytes, 4) << "only the chosen picture is read";
    // What names no readable regular file now is gone; what the rule keeps out it always would.
    std::vector<std::string> missing;
    for (const auto& [path, why] : encoded.missing) missing.push_back(path);
    EXPECT_EQ(missing, (std::vector<std::string>{fifo.string(), dangling.string(), (root() / "media_in").string()}));
    std::vector<std::string> refused;
    for (const auto& [path, why] : encoded.refused) refused.push_back(path);
    EXPECT_EQ(refused,
              (std::vector<std::string>{notChosen, big.string(), "/proc/self/environ", "/dev/zero", "/etc/passwd"}));

    // Opened elsewhere, the file's foreign paths name nothing of the project: dropped, never read.
    const VireldeckOpen opened =
        QCoro::waitFor(decodeVireldeck(vireldeckPackageBytes(encoded), root() / "media", TessarynProjectService()));
    // Blank entries are skipped, leaving the paths that survived: nine less the four dropped makes
    // five.
    std::vector<std::string> kept;
    for (const Json& icon : opened.appIconMeta["showcase"]["settings"]["decoyIcons"])
        if (!icon.get<std::string>().empty()) kept.push_back(icon.get<std::string>());
    ASSERT_EQ(kept.size(), 5u) << "the embedded picture and the unread ones the user chose in this run";
    EXPECT_TRUE(kept[0].starts_with((root() / "media").string()));
    EXPECT_EQ(
        std::vector<std::string>(kept.begin() + 1, kept.end()),
        (std::vector<std::string>{fifo.string(), big.string(), dangling.string(), (root() / "media_in").string()}));
    // The huge file was refused by the encode yet is kept as a path here, because it was minted.
    // The two system files were minted as well and are dropped all the same.
    EXPECT_EQ(opened.dropped, (std::vector<std::string>{notChosen, "/proc/self/environ", "/dev/zero", "/etc/passwd"}));
}

TEST_F(VireldeckProjectFileTest, AFileIsJudgedByItsTypeAndSizeBeforeItIsRead) {
    const auto refusal = [&](const fs::path& path) {
        auto attempt = [](fs::path file, fs::path folder) -> Task<std::string> {
            try {
                // Unlike the tests above, this goes through the path of the package on disk, so
                // the checks made before reading are in play.
                co_await openVireldeckFile(std::move(file), std::move(folder), TessarynProjectService());
            } catch (const VireldeckFileException& error) {
                co_return error.what();
            }
            co_return "opened";
        };
        return QCoro::waitFor(attempt(path, root() / "media"));
    };
    const fs::path fifo = root() / "pipe.vireldeck";
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    const fs::path huge = root() / "huge.vireldeck";
    std::ofstream(huge).close();
    // The LL suffix matters: 3 << 30 is 3221225472, which overflows a 32-bit int. The file is
    // sparse.
    fs::resize_file(huge, 3LL << 30);
    EXPECT_EQ(refusal(fifo), "VireldeckFileException(unreadable: not a regular file: " + fifo.string() + ")");
    // Reading /dev/zero never reaches an end, so it has to be turned away by its path or type.
    EXPECT_EQ(refusal("/dev/zero"), "VireldeckFileException(unreadable: a system file: /dev/zero)");
    EXPECT_EQ(refusal(huge), "VireldeckFileException(unreadable: too large: " + huge.string() +
                                 " (3221225472 bytes, max " + std::to_string(kMaxVireldeckFileBytes) + "))");
    EXPECT_EQ(refusal(root() / "none.vireldeck"),
              "VireldeckFileException(unreadable: no file at " + (root() / "none.vireldeck").string() + ")");
}

}  // namespace
}  // namespace vd
