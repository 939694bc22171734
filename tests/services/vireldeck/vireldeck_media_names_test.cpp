// Media come back out of a project file under the names they had when they were added (the
// screens show that name), inside a folder of their digest so equal names never collide; a
// recorded name that is not a safe file name falls back to the token.
#include "core/utils/sha1_hex.h"
#include "services/vireldeck/vireldeck_media.h"
#include "services/vireldeck/vireldeck_package.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

namespace vd {
namespace {

namespace fs = std::filesystem;

// Extracts a package holding one medium recorded under `name`.
fs::path extractedUnder(const std::string& token, const std::string& name, const std::string& bytes,
                        const fs::path& media) {
    VireldeckPackage package(writeVireldeckPackage("project", {{token, name, bytes}}));
    return package.extractMedia(media)->files().at(token);
}

std::string readFile(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::ostringstream bytes;
    bytes << in.rdbuf();
    return bytes.str();
}

TEST(VireldeckMediaNames, TheManifestsNamesComeBackAndMediaAreExtractedUnderThem) {
    const std::string clip = "not really a video, but bytes with a digest";
    const std::string token = sha1Hex(clip) + ".mp4";
    const std::string other = "other bytes";
    const std::string otherToken = sha1Hex(other) + ".mp4";
    const std::string package = writeVireldeckPackage(
        "project", {{token, "Launch clip.mp4", clip}, {otherToken, "Launch clip.mp4", other}});
    VireldeckPackage contents(package);
    EXPECT_EQ(contents.recordedNames(), (std::map<std::string, std::string>{{token, "Launch clip.mp4"},
                                                                            {otherToken, "Launch clip.mp4"}}));

    QTemporaryDir dir;
    const fs::path media = fs::path(dir.path().toStdString()) / "media";
    const auto files = contents.extractMedia(media)->files();
    EXPECT_EQ(files.at(token), media / sha1Hex(clip) / "Launch clip.mp4");
    EXPECT_EQ(files.at(otherToken), media / sha1Hex(other) / "Launch clip.mp4");
    EXPECT_EQ(readFile(files.at(token)), clip);
    EXPECT_EQ(readFile(files.at(otherToken)), other);
    EXPECT_EQ(vireldeckFileNameOf(files.at(token).string()), "Launch clip.mp4");
    // A second open finds the file in place and does not write it again.
    const auto written = fs::last_write_time(files.at(token));
    contents.extractMedia(media);
    EXPECT_EQ(fs::last_write_time(files.at(token)), written);
}

TEST(VireldeckMediaNames, ANameThatIsNoSafeFileNameStaysInsideTheMediaFolder) {
    const std::string clip = "clip bytes";
    const std::string token = sha1Hex(clip) + ".mov";
    QTemporaryDir dir;
    const fs::path media = fs::path(dir.path().toStdString()) / "media";
    const fs::path folder = media / sha1Hex(clip);
    const std::vector<std::pair<std::string, fs::path>> cases = {
        {"../../evil.mov", folder / "evil.mov"},
        {"C:\\Users\\me\\Demo.mov", folder / "Demo.mov"},
        {"..", media / token},
        {"", media / token},
        {"///", media / token},
        {"a\x01" "b.mov", folder / "a_b.mov"},
    };
    for (const auto& [name, expected] : cases) {
        fs::remove_all(media);
        EXPECT_EQ(extractedUnder(token, name, clip, media), expected) << name;
        EXPECT_EQ(readFile(expected), clip) << name;
    }
    // A file of the older flat layout that holds the folder's name is left alone.
    fs::remove_all(media);
    const std::string bare = sha1Hex(clip);
    fs::create_directories(media);
    std::ofstream(media / bare) << clip;
    EXPECT_EQ(extractedUnder(bare, "Demo", clip, media), media / bare);
}

}  // namespace
}  // namespace vd
