/*
 * Checks how LUTs, patterns, a colour profile and EXIF data are put into a project archive and
 * read back out. In-memory stores stand in for the LUT, pattern and profile stores. The first test
 * goes the whole way: the embed functions add entries, the archive is encoded and reopened, and
 * the read and restore functions fill fresh stores. The other two aim at the limits: which
 * embedded LUTs are refused on reading, and a profile too large to embed.
 */
#include "engine/project_archive/archive_side_entries.h"

#include "engine/project_archive/project_archive_encoder.h"

#include "support/image_bytes.h"

#include <QImage>

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <map>

namespace vd {
namespace {

// The transparent comparator std::less<> lets find() take the string_view directly, without
// building a std::string for each lookup.
struct MapLuts : UserLutSource {
    std::map<std::string, std::string, std::less<>> bytes, names, restored;
    std::optional<std::string> bytesFor(std::string_view id) const override {
        const auto it = bytes.find(id);
        return it == bytes.end() ? std::nullopt : std::optional(it->second);
    }
    std::optional<std::string> nameFor(std::string_view id) const override {
        const auto it = names.find(id);
        return it == names.end() ? std::nullopt : std::optional(it->second);
    }
    void restoreFromBytes(const std::string& id, const std::string& name, const std::string& data) override {
        restored[id] = name + "=" + data;
    }
};

struct MapPatterns : UserPatternStore {
    std::map<std::string, std::string, std::less<>> held;
    std::optional<std::string> bytesFor(std::string_view sha) const override {
        const auto it = held.find(sha);
        return it == held.end() ? std::nullopt : std::optional(it->second);
    }
    void put(const std::string& sha, const std::string& data) override { held[sha] = data; }
};

// bytesFor ignores the id, so one value answers for every profile. registerEmbedded notes the id
// before it answers, so a refused registration still shows in registered.
struct MapProfiles : CmykProfileStore {
    std::optional<std::string> bytes;
    bool accepts = true;
    std::vector<std::string> registered, missing;
    std::optional<std::string> bytesFor(std::string_view) const override { return bytes; }
    bool registerEmbedded(const std::string& id, const std::string&) override {
        registered.push_back(id);
        return accepts;
    }
    void markMissing(const std::string& id) override { missing.push_back(id); }
};

// A LUT picture of that size, its bytes as an archive holds them.
std::string lutPng(int width, int height) {
    QImage image(width, height, QImage::Format_RGB32);
    image.fill(Qt::gray);
    return test::pngOf(image).toStdString();
}

// SHA-256 of "abc".
const std::string kAbcSha = "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad";

TEST(ArchiveSideEntries, StoreContentsTravelUnderTheirCapsAndComeBackChecked) {
    MapLuts luts;
    // user_b has bytes but no name, so its id has to serve as its name in the manifest.
    luts.bytes = {{"user_a", lutPng(64, 64)}, {"user_b", lutPng(512, 512)}};
    luts.names = {{"user_a", "Warm"}};
    MapPatterns patterns;
    // The second key is not the SHA-256 of its bytes. Embedding carries it all the same; the check
    // comes on the way back.
    patterns.held = {{kAbcSha, "abc"}, {std::string(64, 'f'), "not its hash"}};
    MapProfiles profiles;
    // Exactly 16 MiB, the largest profile that still travels; the last test adds one byte.
    profiles.bytes = std::string(16777216, 'i');

    ProjectArchive archive;
    // Five ids give two LUTs: the repeated user_a counts once, and builtin and user_missing have
    // no bytes in the store.
    const Json userLuts = embedUserLuts(archive, {"user_a", "user_a", "builtin", "user_b", "user_missing"}, luts);
    EXPECT_EQ(userLuts, Json::parse(R"({"user_a": "Warm", "user_b": "user_b"})"));
    embedUserPatterns(archive, {"user:" + kAbcSha, "user:" + std::string(64, 'f'), "user:XYZ"}, patterns);
    embedCmykProfile(archive, "user:p1", profiles);
    embedExif(archive, std::string(1048577, 'e'));  // over the cap: left out
    embedExif(archive, "");
    Json manifest = {{"version", 4}, {"userLuts", userLuts}};
    // A manifest name with a null value and no entry in the archive. Reading must pass over it and
    // still give the two real LUTs.
    manifest["userLuts"]["user_gone"] = nullptr;
    archive.add("manifest.json", manifest.dump());
    std::vector<std::string> names;
    for (const ArchiveEntry& entry : archive.entries()) names.push_back(entry.name);
    // Entries keep the order in which they were added. Neither user:XYZ nor either EXIF call has
    // left one.
    EXPECT_EQ(names, (std::vector<std::string>{
                         "user_luts/user_a.png", "user_luts/user_b.png", "patterns/" + kAbcSha + ".png",
                         "patterns/" + std::string(64, 'f') + ".png", "color_profiles/p1.icc", "manifest.json"}));

    OpenedProjectArchive opened = openProjectArchive(encodeProjectArchiveSync(archive.entries()));
    std::vector<std::string> leftOut;
    const std::vector<EmbeddedUserLut> read = readUserLuts(*opened.reader, opened.manifest, leftOut);
    // An assertion that stops the test, because the lines below index into the vector.
    ASSERT_EQ(read.size(), 2u);
    EXPECT_EQ(read[0].name, "Warm");
    EXPECT_EQ(read[1].bytes, lutPng(512, 512));

    MapPatterns restored;
    restoreUserPatterns(readUserPatterns(*opened.reader), restored);
    // Only the pattern whose bytes hash to its name comes back; the one filed under 64 f's is
    // dropped.
    EXPECT_EQ(restored.held, (std::map<std::string, std::string, std::less<>>{{kAbcSha, "abc"}}));

    MapProfiles target;
    // The store refuses the profile, so one id must show up twice: offered to registerEmbedded,
    // then marked missing.
    target.accepts = false;
    restoreCmykProfile(*opened.reader, "user:p1", target);
    EXPECT_EQ(target.registered, std::vector<std::string>{"user:p1"});
    EXPECT_EQ(target.missing, std::vector<std::string>{"user:p1"});
}

TEST(ArchiveSideEntries, OnlyEmbeddedLutsThatAreSmallPicturesOfAUserIdAreRead) {
    ProjectArchive archive;
    Json names = Json::object();
    // Only user_fine passes. user_junk and user_cube are not pictures, user_huge is 2049 pixels
    // wide, and warm is a good small picture whose id lacks the user_ prefix.
    const std::pair<std::string, std::string> entries[] = {
        {"user_fine", lutPng(512, 512)},   {"user_junk", "not a picture"}, {"user_cube", "LUT_3D_SIZE 2\n0 0 0\n"},
        {"user_huge", lutPng(2049, 2048)}, {"warm", lutPng(8, 8)},
    };
    for (const auto& [id, bytes] : entries) {
        archive.add("user_luts/" + id + ".png", bytes);
        names[id] = id;
    }
    // This name stands in the manifest alone, with no entry behind it, so it is the id itself that
    // gets refused. With the four bad entries above it makes the five reasons expected below.
    names["../user_fine"] = "escape";
    archive.add("manifest.json", Json{{"version", 4}, {"userLuts", names}}.dump());
    OpenedProjectArchive opened = openProjectArchive(encodeProjectArchiveSync(archive.entries()));
    std::vector<std::string> leftOut;
    const std::vector<EmbeddedUserLut> read = readUserLuts(*opened.reader, opened.manifest, leftOut);
    ASSERT_EQ(read.size(), 1u);
    EXPECT_EQ(read[0].id, "user_fine");
    // Each one left out says why, for the one who opened the project.
    ASSERT_EQ(leftOut.size(), 5u);
    EXPECT_EQ(leftOut.back(), "skipped the embedded LUT \"../user_fine\": not a user LUT id");
}

TEST(ArchiveSideEntries, AProfileOverItsEmbedCapStaysOut) {
    MapProfiles profiles;
    // One byte over the 16777216 that the first test embeds.
    profiles.bytes = std::string(16777217, 'i');
    ProjectArchive archive;
    embedCmykProfile(archive, "user:p1", profiles);
    embedCmykProfile(archive, "builtin", profiles);
    EXPECT_TRUE(archive.entries().empty());
}

}  // namespace
}  // namespace vd
