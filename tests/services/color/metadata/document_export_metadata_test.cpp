// A document's metadata as an exported PNG carries it, read back by exiftool: the XMP packet of its
// descriptive fields, and its EXIF block with the location taken out when the document asks.
#include "services/color/metadata/document_export_metadata.h"
#include "services/color/metadata/export_metadata.h"
#include "services/export/image/png_encoder.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace vd {
namespace {

// What exiftool reads from a 2 x 2 PNG carrying the EXIF block and XMP packet given.
QJsonObject exiftoolOf(const QByteArray& exif, const QByteArray& xmp) {
    PngEncodeJob job;
    job.rgba = QByteArray(16, char(200));
    job.width = 2;
    job.height = 2;
    QByteArray png = encodePng(job);
    if (!exif.isEmpty()) png = splicePngExif(png, exif);
    if (!xmp.isEmpty()) png = splicePngXmp(png, xmp);
    QTemporaryDir dir;
    QFile file(dir.filePath("still.png"));
    EXPECT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(png);
    file.close();
    QProcess tool;
    tool.start("exiftool", {"-j", "-G", file.fileName()});
    EXPECT_TRUE(tool.waitForFinished(60000));
    return QJsonDocument::fromJson(tool.readAllStandardOutput()).array().at(0).toObject();
}

void put16(QByteArray& bytes, int at, uint16_t value) {
    bytes[at] = char(value & 0xFF);
    bytes[at + 1] = char(value >> 8);
}
void put32(QByteArray& bytes, int at, uint32_t value) {
    for (int i = 0; i < 4; ++i) bytes[at + i] = char((value >> (8 * i)) & 0xFF);
}
void putEntry(QByteArray& bytes, int at, uint16_t tag, uint16_t type, uint32_t count, uint32_t value) {
    put16(bytes, at, tag);
    put16(bytes, at + 2, type);
    put32(bytes, at + 4, count);
    put32(bytes, at + 8, value);
}

// A little-endian EXIF block: the camera's make, and a GPS directory with latitude N 52° 30'.
// gpsAt moves the GPS pointer (a broken block points past its end).
QByteArray exifWithLocation(uint32_t gpsAt = 38) {
    QByteArray bytes(92, '\0');
    bytes.replace(0, 4, QByteArray("II*\0", 4));
    put32(bytes, 4, 8);
    put16(bytes, 8, 2);
    putEntry(bytes, 10, 0x010F, 2, 4, 0);
    bytes.replace(18, 4, QByteArray("Cam\0", 4));
    putEntry(bytes, 22, 0x8825, 4, 1, gpsAt);
    put16(bytes, 38, 2);
    putEntry(bytes, 40, 0x0001, 2, 2, 0);
    bytes.replace(48, 2, QByteArray("N\0", 2));
    putEntry(bytes, 52, 0x0002, 5, 3, 68);
    const uint32_t rationals[] = {52, 1, 30, 1, 0, 1};
    for (int i = 0; i < 6; ++i) put32(bytes, 68 + 4 * i, rationals[i]);
    return bytes;
}

TEST(DocumentExportMetadata, TheDescriptiveFieldsBecomeAnXmpPacketExiftoolReads) {
    DocumentMetadata metadata;
    EXPECT_TRUE(xmpPacketOf(metadata).isEmpty()) << "default metadata gives no packet";
    metadata.title = "Sunrise & <Co>";
    metadata.author = "Ana Ruiz";
    metadata.copyright = "\u00a9 2024 Ana";
    metadata.description = "An icon\x01 for mornings";
    metadata.keywords = {"icon", "morning"};
    metadata.rating = 4;
    const QJsonObject read = exiftoolOf({}, xmpPacketOf(metadata));
    EXPECT_EQ(read["XMP:Title"].toString(), "Sunrise & <Co>");
    EXPECT_EQ(read["XMP:Creator"].toString(), "Ana Ruiz");
    EXPECT_EQ(read["XMP:Rights"].toString(), QString::fromUtf8("\u00a9 2024 Ana"));
    EXPECT_EQ(read["XMP:Description"].toString(), "An icon for mornings") << "a control character is left out";
    EXPECT_EQ(read["XMP:Subject"].toArray(), QJsonArray({"icon", "morning"}));
    EXPECT_EQ(read["XMP:Rating"].toInt(), 4);
}

TEST(DocumentExportMetadata, AskedToStripLocationTheExifLosesItsGpsAndKeepsTheRest) {
    DocumentMetadata metadata;
    EXPECT_EQ(exportedExifOf(metadata), std::nullopt);
    metadata.exifBlob = exifWithLocation();
    const std::optional<QByteArray> kept = exportedExifOf(metadata);
    ASSERT_TRUE(kept);
    const QJsonObject withGps = exiftoolOf(*kept, {});
    EXPECT_EQ(withGps["EXIF:Make"].toString(), "Cam");
    EXPECT_TRUE(withGps.contains("EXIF:GPSLatitude")) << QJsonDocument(withGps).toJson().toStdString();

    metadata.stripLocation = true;
    const std::optional<QByteArray> stripped = exportedExifOf(metadata);
    ASSERT_TRUE(stripped);
    EXPECT_EQ(stripped->size(), kept->size());
    EXPECT_FALSE(stripped->contains(QByteArray("N\0", 2))) << "the GPS values are overwritten";
    const QJsonObject read = exiftoolOf(*stripped, {});
    EXPECT_EQ(read["EXIF:Make"].toString(), "Cam");
    for (const QString& key : read.keys()) EXPECT_FALSE(key.contains("GPS")) << key.toStdString();

    // A block whose GPS pointer runs past its end cannot be cleaned: none is exported at all.
    metadata.exifBlob = exifWithLocation(90);
    EXPECT_EQ(exportedExifOf(metadata), std::nullopt);
    // One without a GPS directory is exported as it is.
    const QByteArray plain("II*\x00\x08\x00\x00\x00\x00\x00\x00\x00\x00\x00", 14);
    EXPECT_EQ(exifWithoutLocation(plain), plain);
}

}  // namespace
}  // namespace vd
