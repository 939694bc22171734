/*
 * Checks the package format from tokens to files on disk. Bytes made by writeVireldeckPackage, by
 * the plain archive encoder or by Python go into VireldeckPackage, whose constructor refuses a bad
 * manifest, bad names and exceeded limits. extractMedia then writes the media that hash to their
 * tokens into a folder and returns an object that holds them, and sweepExtractedMedia later
 * removes what no such object holds. The other encoders are used for archives the package writer
 * does not make.
 */
#include "services/vireldeck/vireldeck_package.h"

#include "engine/project_archive/project_archive.h"
#include "engine/project_archive/project_archive_encoder.h"
#include "services/vireldeck/vireldeck_extracted_media.h"
#include "services/vireldeck/vireldeck_file_exception.h"
#include "services/vireldeck/vireldeck_media.h"
#include "support/python_runner.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <unistd.h>

#include <fstream>
#include <sstream>

namespace vd {
namespace {

namespace fs = std::filesystem;

// The extension comes from the last path component, with either slash as separator, after its last
// dot, and is lower-cased: "x.tar.gz" gives ".gz". A leading dot, a trailing dot, a character such
// as "-" or a length of eleven leaves the token with the digest alone.
TEST(VireldeckMediaTest, TokensTakeTheDigestAndAUsableExtension) {
    const std::string digest = "a9993e364706816aba3e25717850c26c9cd0d89d";  // SHA-1 of "abc"
    const std::vector<std::pair<std::string, std::string>> cases = {{"/photos/IMG_0042.HEIC", ".heic"},
                                                                    {"C:\\clips\\demo.MOV", ".mov"},
                                                                    {"/a/scan.jpeg2000xyz", ""},
                                                                    {"/a/.hidden", ""},
                                                                    {"/a/clip.", ""},
                                                                    {"/a.b/noext", ""},
                                                                    {"/a/x.tar.gz", ".gz"},
                                                                    {"/a/bad.p-g", ""}};
    for (const auto& [path, extension] : cases) {
        EXPECT_EQ(vireldeckMediaExtension(path), extension) << path;
        EXPECT_EQ(vireldeckMediaToken("abc", path), digest + extension) << path;
    }
    EXPECT_TRUE(isVireldeckMediaToken(digest + ".png"));
    EXPECT_TRUE(isVireldeckMediaToken(digest));
    // One case for each rule: a path step in front, an upper-case digit with the length still 40,
    // an upper-case extension, a slash, and an extension of eleven letters.
    for (const std::string& refused :
         {std::string("../") + digest, digest.substr(1) + "A", digest + ".PNG", digest + "/x", digest + ".abcdefghijk"})
        EXPECT_FALSE(isVireldeckMediaToken(refused)) << refused;
}

TEST(VireldeckMediaTest, WalkVisitsOnlyTheMediaSettingsAndLeavesTheInputAlone) {
    // Mixes strings with a number and a null in media places, and puts paths in places that are
    // not media settings, so both kinds must come through unchanged.
    const Json section = Json::parse(R"({"backdrop":{"image":"/keep.png"},"showcase":{"settings":{
        "screen":{"path":"/s.png","fit":"cover"},"outerScreen":{"path":7},
        "decoyIcons":["/i.png",null,3],"decoyNames":{"/i.png":"Mail"},
        "backdropImage":"/b.jpg","iconImage":"/icon.png","wallpaperImage":"/w.heic","other":"/o.png"}}})");
    std::vector<std::string> visited;
    const Json mapped = mapVireldeckMedia(section, [&](const std::string& path) {
        visited.push_back(path);
        return "media:" + path;
    });
    // "/i.png" appears twice because it is visited as an entry of decoyIcons and again as a key of
    // decoyNames.
    EXPECT_EQ(visited, (std::vector<std::string>{"/s.png", "/i.png", "/i.png", "/b.jpg", "/icon.png", "/w.heic"}));
    const Json& settings = mapped["showcase"]["settings"];
    EXPECT_EQ(settings["decoyIcons"], Json::parse(R"(["media:/i.png",null,3])"));
    // The keys are mapped along with the icons; otherwise a name could no longer be found by its
    // icon's new path.
    EXPECT_EQ(settings["decoyNames"], Json::parse(R"({"media:/i.png":"Mail"})"));
    EXPECT_EQ(settings["outerScreen"]["path"], 7);
    EXPECT_EQ(settings["other"], "/o.png");
    EXPECT_EQ(mapped["backdrop"]["image"], "/keep.png");
    EXPECT_EQ(section["showcase"]["settings"]["screen"]["path"], "/s.png");

    // Where the expected objects are absent or of another type, the section comes back equal. A
    // call of the mapper would leave a "!" in it.
    for (const char* odd : {R"({"x":1})", R"({"showcase":{"settings":[]}})", R"({"showcase":3})"})
        EXPECT_EQ(mapVireldeckMedia(Json::parse(odd), [](const std::string&) { return std::string("!"); }),
                  Json::parse(odd));
}

class VireldeckPackageTest : public testing::Test {
  protected:
    std::string readFile(const fs::path& file) {
        std::ifstream in(file, std::ios::binary);
        std::ostringstream bytes;
        bytes << in.rdbuf();
        return bytes.str();
    }
    fs::path write(const std::string& name, const std::string& bytes) {
        const fs::path file = fs::path(temp.path().toStdString()) / name;
        std::ofstream(file, std::ios::binary) << bytes;
        return file;
    }
    // Returns the exception that the constructor throws, so these refusals happen before anything
    // is extracted. If the bytes are accepted, the failure is recorded and a placeholder is
    // returned, so the caller can finish its comparisons.
    static VireldeckFileException refusal(const std::string& bytes) {
        try {
            VireldeckPackage package(bytes);
        } catch (const VireldeckFileException& error) {
            return error;
        }
        ADD_FAILURE() << "read";
        return VireldeckFileException(VireldeckFileProblem::broken, "none");
    }
    // Packs the entries as they are given, without the package writer's manifest, which allows
    // missing, renamed or badly named members.
    static std::string zip(std::vector<ArchiveEntry> entries) { return encodeProjectArchiveSync(entries); }

    QTemporaryDir temp;
    const std::string picture = std::string("\x89PNG\r\n\x1a\n", 8) + "pixels";
    // Derived from picture, which therefore has to be declared before it.
    const std::string token = vireldeckMediaToken(picture, "shot.png");
};

// The manifest comes first, then the project, then the media. Compression type 0 means stored, so
// the bytes lie in the file as they are.
TEST_F(VireldeckPackageTest, WritesStoredEntriesInOrderThatPythonReads) {
    const fs::path file = write("demo.vireldeck", writeVireldeckPackage("PROJECT", {{token, "shot.png", picture}}));
    const std::string listing = test::runPython(R"(
import json, sys, zipfile
z = zipfile.ZipFile(sys.argv[1])
print(json.dumps([[i.filename, i.compress_type] for i in z.infolist()]))
print(z.read("vireldeck.json").decode())
)",
                                                {}, {QString::fromStdString(file.string())});
    std::istringstream lines(listing);
    std::string entries, manifest;
    std::getline(lines, entries);
    std::getline(lines, manifest);
    EXPECT_EQ(Json::parse(entries),
              Json::parse(R"([["vireldeck.json",0],["project.tessaryn",0],["media/)" + token + R"(",0]])"));
    // Compared as text, not as parsed JSON, so the order of the keys and the absence of spaces are
    // fixed too.
    EXPECT_EQ(manifest, R"({"format":"vireldeck","version":1,"media":{")" + token + R"(":"shot.png"}})");

    VireldeckPackage package(readFile(file));
    EXPECT_EQ(package.readProject(), "PROJECT");
    EXPECT_EQ(package.mediaTokens(), std::vector<std::string>{token});
}

TEST_F(VireldeckPackageTest, RefusesWhatIsNotAProjectFileOfThisVersion) {
    using P = VireldeckFileProblem;
    // Adds a valid project entry, so the manifest is the only thing that can be refused.
    const auto withManifest = [&](const std::string& manifest) {
        return zip({{"vireldeck.json", manifest}, {"project.tessaryn", "P"}});
    };
    // The problem decides how the refusal is classed and the detail says what was wrong; nullopt
    // means that no detail is given. A version written as "1" or 1.0 is a damaged manifest,
    // whereas the integer 2 is a newer version. The deeply nested manifest must be stopped by a
    // depth limit, as a parser that recursed for each of 100,000 levels could exhaust the stack.
    const std::vector<std::tuple<std::string, std::string, P, std::optional<std::string>>> cases = {
        {"renamed editor project", zip({{"manifest.json", "{}"}}), P::tessarynFile, std::nullopt},
        {"text file", "just some text", P::broken, "not a zip archive"},
        {"no manifest at all", zip({{"project.tessaryn", "P"}}), P::broken, std::nullopt},
        {"newer", withManifest(R"({"format":"vireldeck","version":2})"), P::newerVersion, std::nullopt},
        {"version as text", withManifest(R"({"format":"vireldeck","version":"1"})"), P::broken, "manifest"},
        {"version as real", withManifest(R"({"format":"vireldeck","version":1.0})"), P::broken, "manifest"},
        {"other format", withManifest(R"({"format":"tessaryn","version":1})"), P::broken, "manifest"},
        {"no project", zip({{"vireldeck.json", R"({"format":"vireldeck","version":1})"}}), P::broken, "no project"},
        {"manifest nested 100,000 deep as its first member",
         withManifest(R"({"a":)" + std::string(100000, '[') + std::string(100000, ']') +
                      R"(,"format":"vireldeck","version":1})"),
         P::broken, "manifest: nested deeper than 16 levels"},
        {"upper-case token",
         zip({{"vireldeck.json", R"({"format":"vireldeck","version":1})"},
              {"project.tessaryn", "P"},
              {"media/" + std::string(40, 'A'), "x"}}),
         P::broken, "media name media/" + std::string(40, 'A')},
    };
    for (const auto& [name, bytes, problem, detail] : cases) {
        const VireldeckFileException error = refusal(bytes);
        EXPECT_EQ(error.problem(), problem) << name;
        EXPECT_EQ(error.detail(), detail) << name;
    }
    // Only the prefix is compared, because what follows it describes the parse error.
    EXPECT_EQ(refusal(withManifest("{ damaged")).detail().value().rfind("manifest: ", 0), 0u);
    EXPECT_EQ(refusal(withManifest(R"({"format":"vireldeck","version":2})")).refusalMessage(),
              "This project was saved by a newer version. Update to open it.");
    // A path step in a media name never reaches the disk; our own writer refuses to make one.
    const fs::path evil = fs::path(temp.path().toStdString()) / "evil.vireldeck";
    // The name is a literal path step, which has to be read from an archive made elsewhere.
    test::runPython(R"(
import sys, zipfile
with zipfile.ZipFile(sys.argv[1], "w") as z:
    z.writestr("vireldeck.json", '{"format":"vireldeck","version":1}')
    z.writestr("project.tessaryn", "P")
    z.writestr("media/../evil", "x")
)",
                    {}, {QString::fromStdString(evil.string())});
    EXPECT_EQ(refusal(readFile(evil)).problem(), P::broken);
}

TEST_F(VireldeckPackageTest, ExtractsOnceUnderVerifiedNamesAndResolvesReferences) {
    const fs::path media = fs::path(temp.path().toStdString()) / "vireldeck" / "media";
    const std::string forged = std::string(40, 'b') + ".png";
    // The extracted-media object is a temporary that is gone when the lambda returns. The map is
    // returned as a copy, so it outlives the object, and the files stay on disk until a sweep.
    const auto extract = [&](std::vector<VireldeckMediaEntry> entries) {
        return VireldeckPackage(writeVireldeckPackage("P", entries)).extractMedia(media)->files();
    };
    // Planted under its own name, in a folder named by its digest.
    const fs::path planted = media / token.substr(0, 40) / "shot.png";
    // The second entry's bytes do not hash to its token. It is left out without failing the
    // extraction of the first.
    auto files = extract({{token, "shot.png", picture}, {forged, "f.png", "not what the name says"}});
    EXPECT_EQ(files.size(), 1u);
    EXPECT_EQ(readFile(planted), picture);
    EXPECT_FALSE(fs::exists(media / forged)) << "bytes that do not hash to their name are not planted";
    // The one entry is the digest folder of the picture; a partial file of the rejected medium
    // would be a second.
    EXPECT_EQ(std::distance(fs::directory_iterator(media), fs::directory_iterator()), 1) << "nor left half-way";

    const auto written = fs::last_write_time(planted);
    extract({{token, "shot.png", picture}});
    EXPECT_EQ(fs::last_write_time(planted), written) << "present at the right length: not rewritten";
    // Five bytes in place of the picture's fourteen: the length no longer fits, so the next
    // extraction writes the file again.
    std::ofstream(planted, std::ios::binary) << "short";
    extract({{token, "shot.png", picture}});
    EXPECT_EQ(readFile(planted), picture);

    // Holds a reference to an extracted medium, one to a medium that was rejected, and a plain
    // path.
    const Json section = Json::parse(R"({"showcase":{"settings":{"screen":{"path":"media:)" + token +
                                     R"("},"iconImage":"media:)" + forged + R"(","backdropImage":"/abs.png"}}})");
    const Json resolved = resolveVireldeckMedia(section, files)["showcase"]["settings"];
    EXPECT_EQ(resolved["screen"]["path"], planted.string());
    // A reference without an extracted file keeps its "media:" form instead of turning into a path
    // that leads nowhere.
    EXPECT_EQ(resolved["iconImage"], "media:" + forged);
    EXPECT_EQ(resolved["backdropImage"], "/abs.png");

    // The same bytes without an extension would take the place of the folder the first went to.
    const std::string bare = token.substr(0, 40);
    // With no recorded name the file would go to media/<token>, and for a token without extension
    // that is the very path of the digest folder. The folder stays and the second medium is left
    // out of the map.
    EXPECT_EQ(extract({{token, "shot.png", picture}, {bare, "", picture}}).count(bare), 0u);
    EXPECT_EQ(readFile(planted), picture);
}

TEST_F(VireldeckPackageTest, ABombWithinTheCapsIsInflatedStraightToItsFileAndAFalseOneLeavesNothing) {
    // 64 MiB of zeros deflate to about 64 KiB: inflated on the way to the file, never whole in memory,
    // under limits that let a medium grow so much.
    VireldeckPackageLimits lenient;
    // Zeros shrink about a thousandfold (64 MiB to 64 KiB is 1024 to 1), so the allowed growth is
    // set far above that.
    lenient.maxMediaInflation = 1 << 20;
    const std::string zeros(64 << 20, '\0');
    const std::string bomb = vireldeckMediaToken(zeros, "z.bin");
    // A well-formed token that the zeros do not hash to, so the mismatch shows only after all 64
    // MiB are inflated.
    const std::string lie = std::string(40, 'c') + ".bin";
    const std::string file = zip({{"vireldeck.json", R"({"format":"vireldeck","version":1})"},
                                  {"project.tessaryn", "P"},
                                  {"media/" + bomb, zeros},
                                  {"media/" + lie, zeros}});
    // Makes sure that the encoder did deflate the zeros; stored, the two media would take 128 MiB.
    ASSERT_LT(file.size(), 1u << 20);
    const fs::path media = fs::path(temp.path().toStdString()) / "media";
    const auto files = VireldeckPackage(file, lenient).extractMedia(media)->files();
    EXPECT_EQ(files.size(), 1u);
    // This manifest records no names, so the medium lies directly in the media folder under its
    // token.
    EXPECT_EQ(fs::file_size(media / bomb), zeros.size());
    // The single entry is the true medium: the false one was inflated too, and neither it nor a
    // part of it remains.
    EXPECT_EQ(std::distance(fs::directory_iterator(media), fs::directory_iterator()), 1);
}

// The limits are checked when the package is constructed, before any extraction.
TEST_F(VireldeckPackageTest, WhatUnpacksPastTheLimitsIsRefusedByItsDirectory) {
    // The manifest takes 34 bytes and the project 1, so two media of 400 bytes make 835, within
    // 1000, while two of 483 make 1001, one too many. A medium of up to 450 bytes may inflate by
    // any factor, which lets the 400-byte ones pass; one of 460 equal bytes is above that and grew
    // more than tenfold.
    VireldeckPackageLimits small;
    small.archive.maxTotalBytes = 1000;
    small.maxMediaEntries = 2;
    small.inflationFreeBytes = 450;
    small.maxMediaInflation = 10;
    const auto withMedia = [&](int count, std::size_t size) {
        std::vector<ArchiveEntry> entries{{"vireldeck.json", R"({"format":"vireldeck","version":1})"},
                                          {"project.tessaryn", "P"}};
        // Each medium repeats a different letter, since equal bytes would give equal tokens and so
        // the same entry name.
        for (int i = 0; i < count; ++i) {
            const std::string bytes(size, static_cast<char>('a' + i));
            entries.push_back({"media/" + vireldeckMediaToken(bytes, "m.bin"), bytes});
        }
        return zip(entries);
    };
    const std::vector<std::tuple<std::string, std::string, std::optional<std::string>>> cases = {
        {"within both", withMedia(2, 400), std::nullopt},
        {"one medium too many", withMedia(3, 1), "it holds 3 media, more than the 2 a project may hold"},
        {"a byte in all too many", withMedia(2, 483), "it unpacks to 1001 bytes, more than the 1000 bytes"},
        {"a medium that deflated past its growth", withMedia(1, 460), "its medium media/"},
    };
    for (const auto& [name, bytes, detail] : cases) {
        try {
            VireldeckPackage package(bytes, small);
            // Being accepted is right only for the row without an expected detail.
            EXPECT_FALSE(detail) << name;
        } catch (const VireldeckFileException& error) {
            EXPECT_EQ(error.problem(), VireldeckFileProblem::tooLarge) << name;
            // A prefix is enough: for the medium that grew too much, its token and sizes follow.
            EXPECT_TRUE(detail && error.detail().value_or("").starts_with(*detail)) << name << ": " << error.what();
        }
    }
}

// The token's bytes inflate from a mebibyte of zeros, but the directory declares sixteen.
TEST_F(VireldeckPackageTest, AMediumThatInflatesPastWhatItsDirectorySaysLeavesNothing) {
    const std::string zeros(1 << 20, '\0');
    // The token is true to the full mebibyte, so the digest cannot be the reason for the refusal.
    const std::string liar = vireldeckMediaToken(zeros, "z.bin");
    const fs::path file = fs::path(temp.path().toStdString()) / "liar.vireldeck";
    // The uncompressed size stands at offset 22 of a local header and at offset 24 of a central
    // directory record. The medium is written last, so rfind picks its two headers, and both are
    // set to 16 to agree with each other.
    test::runPython(R"(
import struct, sys, zipfile
with zipfile.ZipFile(sys.argv[1], "w", zipfile.ZIP_DEFLATED) as z:
    z.writestr("vireldeck.json", '{"format":"vireldeck","version":1}')
    z.writestr("project.tessaryn", "P")
    z.writestr("media/" + sys.argv[2], b"\0" * (1 << 20))
data = bytearray(open(sys.argv[1], "rb").read())
struct.pack_into("<I", data, data.rfind(b"PK\x03\x04") + 22, 16)
struct.pack_into("<I", data, data.rfind(b"PK\x01\x02") + 24, 16)
open(sys.argv[1], "wb").write(data)
)",
                    {}, {QString::fromStdString(file.string()), QString::fromStdString(liar)});
    const fs::path media = fs::path(temp.path().toStdString()) / "media";
    try {
        VireldeckPackage(readFile(file)).extractMedia(media);
        ADD_FAILURE() << "the lying medium was extracted";
    } catch (const VireldeckFileException& error) {
        EXPECT_EQ(error.problem(), VireldeckFileProblem::broken);
        // Unlike a medium with the wrong digest, which is skipped, one whose size contradicts the
        // directory ends the extraction with an exception.
        EXPECT_NE(error.detail().value_or("").find("size mismatch"), std::string::npos) << error.what();
    }
    // is_empty throws for a path that does not exist, so this also shows that the folder was made
    // and that no part was left in it.
    EXPECT_TRUE(fs::is_empty(media));
}

TEST_F(VireldeckPackageTest, MediaTheDiskHasNoRoomForAreRefusedBeforeAByteIsWritten) {
    const fs::path media = fs::path(temp.path().toStdString()) / "media";
    const std::string file = writeVireldeckPackage("P", {{token, "shot.png", picture}});
    VireldeckPackageLimits roomless;
    // Asks for 2^60 bytes, an exbibyte, to remain free, which an ordinary disk cannot offer, so
    // even a picture of fourteen bytes has no room.
    roomless.keptFreeBytes = std::int64_t(1) << 60;
    try {
        VireldeckPackage(file, roomless).extractMedia(media);
        ADD_FAILURE() << "extracted without room";
    } catch (const VireldeckFileException& error) {
        EXPECT_EQ(error.problem(), VireldeckFileProblem::noSpace);
        EXPECT_NE(error.detail().value_or("").find("the disk of " + media.string()), std::string::npos)
            << error.what();
    }
    EXPECT_TRUE(fs::is_empty(media));
    // A medium the folder holds already takes no room.
    VireldeckPackage(file).extractMedia(media);
    // The same limits pass now, because only media still to be written count towards the room
    // needed.
    EXPECT_EQ(VireldeckPackage(file, roomless).extractMedia(media)->files().size(), 1u);
}

TEST_F(VireldeckPackageTest, ASweepRemovesOnlyTheExtractedMediaNoProjectHolds) {
    const fs::path root(temp.path().toStdString());
    const fs::path media = root / "media";
    const std::string other = std::string(8, '\x7f') + "other";
    const std::string otherToken = vireldeckMediaToken(other, "b.png");
    // Held through the first sweep, which must therefore spare the picture's file.
    std::shared_ptr<VireldeckExtractedMedia> held =
        VireldeckPackage(writeVireldeckPackage("P", {{token, "shot.png", picture}})).extractMedia(media);
    const fs::path kept = held->files().at(token);
    // The object returned by extractMedia is gone at the end of this statement, so the file stays
    // on disk with nobody holding it.
    const fs::path dropped =
        VireldeckPackage(writeVireldeckPackage("P", {{otherToken, "b.png", other}})).extractMedia(media)->files().at(otherToken);
    // A writer killed half-way left its part behind.
    ::close(createExtractedMedium(media / (otherToken + ".part")));
    // Neither the user's files, a copy of an extracted one, nor what a link leads to are ever taken.
    const fs::path notes = write("notes.txt", "mine");
    fs::rename(notes, media / "notes.txt");
    // Has the shape of a token but was not created as an extracted medium, so the name alone must
    // not condemn a file.
    const fs::path lookalike = media / (std::string(40, 'd') + ".png");
    std::ofstream(lookalike) << "mine too";
    const fs::path copy = media / (std::string(40, 'e') + ".png");
    // Has the bytes of an extracted medium, but the digits in its name are not their digest and it
    // was made by an ordinary copy; it must stay even after the original is swept.
    fs::copy_file(kept, copy);
    fs::create_directories(root / "elsewhere");
    ::close(createExtractedMedium(root / "elsewhere" / "x.png"));
    // The file behind the link was created as an extracted medium and is held by nobody, so a
    // sweep that followed the link would remove it.
    fs::create_directory_symlink(root / "elsewhere", media / std::string(40, 'f'));

    sweepExtractedMedia(media);
    EXPECT_FALSE(fs::exists(dropped));
    // The digest folder goes with its last file, so sweeps leave no empty folders behind.
    EXPECT_FALSE(fs::exists(dropped.parent_path())) << "its emptied digest folder stays";
    EXPECT_FALSE(fs::exists(media / (otherToken + ".part")));
    for (const fs::path& stays : {kept, media / "notes.txt", lookalike, copy, root / "elsewhere" / "x.png"})
        EXPECT_TRUE(fs::exists(stays)) << stays;
    // Drops the last reference. The file spared by the first sweep is now held by nobody, and the
    // second sweep takes it.
    held.reset();
    sweepExtractedMedia(media);
    EXPECT_FALSE(fs::exists(kept));
    EXPECT_TRUE(fs::exists(copy));
}

}  // namespace
}  // namespace vd
