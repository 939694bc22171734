// A document's metadata as an exported PNG carries it, read back by exiftool: the XMP packet of its
// descriptive fields, and its EXIF block with the location taken out when the document asks.
#include "engine/color/metadata/document_export_metadata.h"
#include "engine/color/metadata/export_metadata.h"
#include "services/export/image/png_encoder.h"
#include "support/exif_with_location.h"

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
    metadata.exifBlob = test::exifWithLocation();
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
    metadata.exifBlob = test::exifWithLocation(90);
    EXPECT_EQ(exportedExifOf(metadata), std::nullopt);
    // One without a GPS directory is exported as it is.
    const QByteArray plain("II*\x00\x08\x00\x00\x00\x00\x00\x00\x00\x00\x00", 14);
    EXPECT_EQ(exifWithoutLocation(plain), plain);
}

}  // namespace
}  // namespace vd
