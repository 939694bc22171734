#include "core/fonts/font_file_tables.h"

#include "font_test_files.h"

#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace vd {
namespace {

using test::fileBytes;
using test::toolOutput;

void put32(std::string& out, uint32_t value) {
    for (int shift = 24; shift >= 0; shift -= 8) out += char((value >> shift) & 0xFF);
}

void put16(std::string& out, uint16_t value) {
    out += char(value >> 8);
    out += char(value & 0xFF);
}

// A one-font collection whose font has three tables of 5, 8 and 3 bytes packed without padding.
std::string threeTableCollection() {
    std::string out = "ttcf";
    put32(out, 0x00010000);
    put32(out, 1);
    put32(out, 16);
    put32(out, 0x00010000);
    put16(out, 3);
    put16(out, 0x30);
    put16(out, 1);
    put16(out, 0);
    const std::pair<const char*, std::string> tables[] = {{"aaaa", "AAAAA"}, {"bbbb", "BBBBBBBB"}, {"cccc", "CCC"}};
    uint32_t offset = 16 + 12 + 16 * 3;
    for (const auto& [tag, data] : tables) {
        out += tag;
        put32(out, 0x12345678);
        put32(out, offset);
        put32(out, uint32_t(data.size()));
        offset += uint32_t(data.size());
    }
    for (const auto& table : tables) out += table.second;
    return out;
}

// The fsType ttx reads from the OS/2 table of the given font (face of a collection).
std::optional<int64_t> ttxFsType(const QString& path, int face = -1) {
    QTemporaryDir folder;
    const QString dump = folder.filePath("os2.ttx");
    QStringList arguments{"-q", "-t", "OS/2", "-o", dump};
    if (face >= 0) arguments << "-y" << QString::number(face);
    arguments << path;
    if (toolOutput("ttx", arguments).isNull() && !QFile::exists(dump)) return std::nullopt;
    const QString text = QString::fromStdString(fileBytes(dump));
    const QRegularExpressionMatch bits = QRegularExpression(R"re(<fsType value="([01 ]+)")re").match(text);
    if (!bits.hasMatch()) return std::nullopt;
    return QString(bits.captured(1)).remove(' ').toLongLong(nullptr, 2);
}

TEST(FontFileTables, EmbeddingPermissionsFollowTheTwoForbiddingBits) {
    for (const int64_t allowed : {0x0, 0x4, 0x8, 0x100, 0xC}) EXPECT_TRUE(fsTypeAllowsEmbedding(allowed)) << allowed;
    for (const int64_t forbidden : {0x2, 0x200, 0x202}) EXPECT_FALSE(fsTypeAllowsEmbedding(forbidden)) << forbidden;
}

TEST(FontFileTables, ReadsTheFsTypeTtxReads) {
    const std::string dejaVu = fileBytes(test::kDejaVuSans);
    if (dejaVu.empty() || QStandardPaths::findExecutable("ttx").isEmpty()) GTEST_SKIP() << "DejaVu Sans or ttx missing";
    EXPECT_EQ(readFsType(dejaVu), ttxFsType(test::kDejaVuSans));
    EXPECT_EQ(readFsType(test::withFsType(dejaVu, 0x2)), 0x2);
    EXPECT_EQ(readFsType(dejaVu.substr(0, 100)), std::nullopt) << "a directory cut short";
    EXPECT_EQ(readFsType("ttcf"), std::nullopt);
    EXPECT_TRUE(isFontCollection("ttcf"));
    EXPECT_FALSE(isFontCollection("ttc"));
}

TEST(FontFileTables, CutsAPackedFaceOutFourByteAligned) {
    const std::string collection = threeTableCollection();
    const std::string face = extractCollectionFace(collection, 0);
    ASSERT_EQ(face.size(), 80u);
    EXPECT_EQ(test::bigEndian32(face, 0), 0x00010000u);
    const uint32_t expected[] = {60, 68, 76};
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(test::bigEndian32(face, 12 + 16 * i + 4), 0x12345678u) << "checksums are copied";
        EXPECT_EQ(test::bigEndian32(face, 12 + 16 * i + 8), expected[i]);
    }
    EXPECT_EQ(face.substr(60, 8), std::string("AAAAA\0\0\0", 8));
    EXPECT_EQ(face.substr(68, 8), "BBBBBBBB");
    EXPECT_EQ(face.substr(76, 4), std::string("CCC\0", 4));

    for (const int64_t index : {-1, 1}) {
        try {
            extractCollectionFace(collection, index);
            ADD_FAILURE() << index;
        } catch (const FontFormatError& error) {
            EXPECT_EQ(std::string(error.what()), "Face " + std::to_string(index) + " out of range (0..0)");
        }
    }
    std::string truncated = collection;
    truncated.resize(collection.size() - 2);
    EXPECT_THROW(extractCollectionFace(truncated, 0), FontFormatError);
    EXPECT_THROW(extractCollectionFace(fileBytes(test::kDejaVuSans), 0), FontFormatError) << "not a collection";
}

// Every face of the CJK collection: found by its PostScript name where fc-scan numbers it, cut
// out into a file fc-query and ttx read, with the fsType ttx reads in the collection.
TEST(FontFileTables, CollectionFacesAgreeWithFontconfigAndTtx) {
    const std::string collection = fileBytes(test::kNotoCjk);
    if (collection.empty() || QStandardPaths::findExecutable("ttx").isEmpty())
        GTEST_SKIP() << "fonts-noto-cjk or ttx missing";
    const QStringList lines =
        toolOutput("fc-scan", {"--format", "%{index} %{postscriptname}\n", test::kNotoCjk}).split('\n', Qt::SkipEmptyParts);
    ASSERT_GE(lines.size(), 2);
    try {
        extractCollectionFace(collection, -1);
        ADD_FAILURE();
    } catch (const FontFormatError& error) {
        EXPECT_EQ(std::string(error.what()), "Face -1 out of range (0.." + std::to_string(lines.size() - 1) + ")");
    }
    QTemporaryDir folder;
    for (const QString& line : lines) {
        const int index = line.section(' ', 0, 0).toInt();
        const std::string name = line.section(' ', 1).toStdString();
        EXPECT_EQ(faceIndexForPostScriptName(collection, name), index) << name;
        if (index != 1) continue;  // one cut face is enough for the outside tools
        const std::string face = extractCollectionFace(collection, index);
        const QString path = folder.filePath("face.otf");
        QFile out(path);
        ASSERT_TRUE(out.open(QIODevice::WriteOnly));
        out.write(face.data(), qsizetype(face.size()));
        out.close();
        EXPECT_EQ(toolOutput("fc-query", {"--format", "%{postscriptname}", path}).toStdString(), name);
        EXPECT_TRUE(toolOutput("ttx", {"-l", path}).contains("CFF ")) << "ttx lists the cut face's tables";
        EXPECT_EQ(readFsType(face), ttxFsType(test::kNotoCjk, index));
    }
    EXPECT_EQ(faceIndexForPostScriptName(collection, "NoSuchFace"), std::nullopt);
}

}  // namespace
}  // namespace vd
