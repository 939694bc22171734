/*
 * Checks that project archives come out as ordinary zip files which Python's zipfile, unzip and
 * the project's own reader all accept. Most tests build a ProjectArchive, encode it in memory, to
 * a file descriptor or on a worker, then compare the result with what went in. The rest cover the
 * rules around encoding: which bytes count as an already compressed picture, which format version
 * a set of pages needs, and how identical assets come to share one entry.
 */
#include "engine/project_archive/project_archive_encoder.h"

#include "engine/project_archive/archive_asset_dedupe.h"
#include "engine/project_archive/project_archive_reader.h"
#include "support/python_runner.h"

#include <gtest/gtest.h>

#include <QProcess>
#include <QTemporaryDir>

#include <nlohmann/json.hpp>

#include <fcntl.h>
#include <pthread.h>
#include <unistd.h>

#include <fstream>
#include <iterator>

namespace vd {
namespace {

namespace fs = std::filesystem;
using namespace std::string_literals;

// The real eight-byte PNG signature followed by a run that would deflate very well. If the entry
// is stored all the same, the signature decided it and not the gain from compressing.
const std::string kPng = "\x89PNG\r\n\x1a\n"s + std::string(5000, 'p');
const std::string kJpeg = "\xFF\xD8\xFF"s + std::string(5000, 'j');

// The order of the add calls matters, since tests compare entries by position. preview.png has no
// picture signature, so it is stored only because the call asks for it.
ProjectArchive sampleArchive() {
    ProjectArchive archive;
    archive.add("assets/a.png", kPng);
    archive.add("assets/b.jpg", kJpeg);
    archive.add("assets/c.bin", std::string(5000, 'c'));
    archive.add("manifest.json", R"({"version": 4})");
    archive.add("preview.png", std::string(300, 'v'), ArchiveCompression::stored);
    return archive;
}

// zipfile's view of each entry: method and Unix mode.
constexpr const char* kDescribe = R"PY(
import sys, zipfile
with zipfile.ZipFile(sys.argv[1]) as z:
    assert z.testzip() is None
    for info in z.infolist():
        print(info.filename, info.compress_type, oct(info.external_attr >> 16), info.create_system)
)PY";

TEST(ProjectArchiveEncoder, PicturesAreStoredTheRestDeflatedAllAsPlainFiles) {
    QTemporaryDir folder;
    const fs::path path = fs::path(folder.path().toStdString()) / "p.tessaryn";
    // The stream is a temporary, closed at the end of this statement, so the file is complete
    // before Python and unzip open it.
    std::ofstream(path, std::ios::binary) << encodeProjectArchiveSync(sampleArchive().entries());

    // Each line gives the name, the method (0 stored, 8 deflated), the Unix mode and the creating
    // system (3 is Unix). Mode 0o100644 marks a regular file that its owner may write and others
    // may read.
    EXPECT_EQ(test::runPython(kDescribe, {}, {QString::fromStdString(path.string())}),
              "assets/a.png 0 0o100644 3\n"
              "assets/b.jpg 0 0o100644 3\n"
              "assets/c.bin 8 0o100644 3\n"
              "manifest.json 8 0o100644 3\n"
              "preview.png 0 0o100644 3\n");
    QProcess unzip;
    unzip.start("unzip", {"-tq", QString::fromStdString(path.string())});
    ASSERT_TRUE(unzip.waitForFinished());
    EXPECT_EQ(unzip.exitCode(), 0) << unzip.readAllStandardOutput().toStdString();
}

TEST(ProjectArchiveEncoder, WhatIsWrittenReadsBackThroughThePolicy) {
    ProjectArchive archive = sampleArchive();
    archive.add("assets/c.bin", "replaced");  // keeps its place
    OpenedProjectArchive opened = openProjectArchive(encodeProjectArchiveSync(archive.entries()));
    // Five and not six: adding a name a second time replaces its bytes instead of making a second
    // entry.
    ASSERT_EQ(opened.reader->entries().size(), 5u);
    EXPECT_EQ(opened.reader->entries()[2].name, "assets/c.bin");
    EXPECT_EQ(opened.reader->loadAsset("assets/c.bin"), "replaced");
    EXPECT_EQ(opened.reader->loadAsset("assets/a.png"), QByteArray::fromStdString(kPng));
    EXPECT_EQ(opened.version, 4);
}

// Entries larger than the file target's write gathering: the headers libzip completes by seeking
// back must land in place across the gathered writes, and the file must equal the archive made
// in memory.
TEST(ProjectArchiveEncoder, AnArchiveWrittenToAFileInLargeWritesEqualsTheOneMadeInMemory) {
    ProjectArchive archive;
    std::string picture = "\x89PNG\r\n\x1a\n"s + std::string(9 << 20, 'p');
    // Changes one byte in every 4099, starting after the signature, to a value that depends on its
    // position: offset 8 gets 56, offset 4107 gets 77. In a plain run of 'p' a block written to
    // the wrong place could go unnoticed.
    for (std::size_t at = 8; at < picture.size(); at += 4099) picture[at] = char(at * 7);
    archive.add("assets/big.png", picture);
    // Three mebibytes that deflate to very little, set between two stored pictures, so large and
    // small writes follow one another.
    archive.add("assets/text.bin", std::string(3 << 20, 't'));
    archive.add("assets/after.png", kPng);
    archive.add("manifest.json", R"({"version": 4})");
    QTemporaryDir folder;
    const fs::path path = fs::path(folder.path().toStdString()) / "p.tessaryn";
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    ASSERT_GE(fd, 0);
    // The same time is given here and to the in-memory encoding below; a differing time would make
    // the bytes differ.
    encodeProjectArchiveTo(fd, archive.entries(), {}, 1700000000);
    ::close(fd);

    std::ifstream in(path, std::ios::binary);
    const std::string written((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // Compared inside EXPECT_TRUE so that a failure does not print megabytes of binary data.
    EXPECT_TRUE(written == encodeProjectArchiveSync(archive.entries(), 1700000000));
    QProcess unzip;
    unzip.start("unzip", {"-tq", QString::fromStdString(path.string())});
    ASSERT_TRUE(unzip.waitForFinished());
    EXPECT_EQ(unzip.exitCode(), 0) << unzip.readAllStandardOutput().toStdString();
    OpenedProjectArchive opened = openProjectArchive(written);
    EXPECT_TRUE(opened.reader->loadAsset("assets/big.png") == QByteArray::fromStdString(picture));
    EXPECT_EQ(opened.reader->loadAsset("assets/after.png"), QByteArray::fromStdString(kPng));
}

TEST(ProjectArchiveEncoder, EncodingRunsOnTheSaveWorker) {
    QFuture<std::string> future = encodeProjectArchive(sampleArchive().takeEntries());
    future.waitForFinished();
    EXPECT_NO_THROW(openProjectArchive(future.result()));

    // A name the zip cannot hold reaches the caller as the future's error.
    QFuture<std::string> failing = encodeProjectArchive({{"", "x", ArchiveCompression::byContent}});
    // Waiting alone rethrows the worker's exception, so a caller that never asks for the result
    // still learns of the failure.
    EXPECT_THROW(failing.waitForFinished(), std::runtime_error);
}

TEST(ProjectArchiveEncoder, CompressedPicturesAreKnownByTheirFullSignature) {
    // Signatures are paired with the same bytes cut one short: eight and seven for PNG, three and
    // two for JPEG, four and three for GIF. RIFF alone is not enough, as WAVE files begin with it
    // too; WEBP must follow at offset 8. The s suffix keeps the zero bytes, where a plain literal
    // would end after RIFF.
    const std::vector<std::pair<std::string, bool>> cases = {
        {kPng.substr(0, 8), true},
        {kPng.substr(0, 7), false},
        {"\xFF\xD8\xFF"s, true},
        {"\xFF\xD8"s, false},
        {"GIF8", true},
        {"GIF", false},
        {"RIFF\0\0\0\0WEBPVP8 "s, true},
        {"RIFF\0\0\0\0WAVEfmt "s, false},
        {"RIFF\0\0\0\0WEB"s, false},
    };
    for (const auto& [bytes, compressed] : cases) EXPECT_EQ(isCompressedPicture(bytes), compressed) << bytes;
}

// No page list or a single page gives 4, several pages of one size give 5, and one page that
// differs by a single pixel is enough for 6.
TEST(ProjectArchiveEncoder, FormatVersionFollowsPageCountAndSizes) {
    EXPECT_EQ(formatVersionFor(std::nullopt), 4);
    EXPECT_EQ(formatVersionFor(std::vector<ArchiveCanvasSize>{{1080, 1920}}), 4);
    EXPECT_EQ(formatVersionFor(std::vector<ArchiveCanvasSize>{{1080, 1920}, {1080, 1920}}), 5);
    EXPECT_EQ(formatVersionFor(std::vector<ArchiveCanvasSize>{{1080, 1920}, {1080, 1920}, {1080, 1921}}), 6);
}

TEST(ArchiveAssetDedupe, IdenticalPayloadsShareTheFirstEntryAndReferencesFollow) {
    // a and b are separate strings with equal content, so a match cannot come from comparing
    // addresses. c has the same length as a but other bytes, so equal length must not count as a
    // match.
    const std::string a = "same-bytes", b = "same-bytes", c = "diff-bytes", d = "longer bytes";
    ArchiveAssetDedupe dedupe;
    EXPECT_TRUE(dedupe.admit("assets/a.png", a));
    EXPECT_FALSE(dedupe.admit("assets/b.png", b));
    EXPECT_TRUE(dedupe.admit("assets/c.png", c));
    EXPECT_TRUE(dedupe.admit("assets/d.png", d));
    // Known to be the same bytes as an entry, itself kept or an alias: it names the kept one.
    dedupe.admitSameAs("assets/e.png", "assets/b.png");
    dedupe.admitSameAs("assets/f.png", "assets/c.png");
    EXPECT_EQ(dedupe.aliases().at("assets/e.png"), "assets/a.png");
    EXPECT_EQ(dedupe.aliases().at("assets/f.png"), "assets/c.png");
    ASSERT_TRUE(dedupe.hasAliases());
    // The path stands here as a value, as an object key and inside a nested array. Only the values
    // are rewritten; the key stays, and c.png, which was kept under its own name, is untouched.
    const Json layers = Json::parse(R"([{"image": "assets/b.png", "assets/b.png": 1, "n": ["assets/b.png", 2]},
                                        {"image": "assets/c.png"}])");
    EXPECT_EQ(dedupe.rewrite(layers), Json::parse(R"([{"image": "assets/a.png", "assets/b.png": 1,
                                                       "n": ["assets/a.png", 2]}, {"image": "assets/c.png"}])"));
}

}  // namespace
}  // namespace vd
