// EXIF and XMP spliced into JPEG and PNG bytes, judged by exiftool and pngcheck.
#include "engine/color/metadata/export_metadata.h"
#include "engine/color/srgb_icc_profile.h"
#include "services/export/image/export_service.h"
#include "services/export/image/png_encoder.h"

#include "support/jpeg_writer.h"
#include "support/png_check.h"

#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <qcoro/qcorotask.h>

#include <zlib.h>

#include <gtest/gtest.h>

namespace vd {
namespace {

// A minimal TIFF-structured EXIF block: little-endian header with an empty directory.
const QByteArray kExif("II*\x00\x08\x00\x00\x00\x00\x00\x00\x00\x00\x00", 14);
// The packet does not contain the XMP segment's namespace address, so counting that address in a
// JPEG counts segments and not packet contents.
const QByteArray kXmp("<x:xmpmeta xmlns:x=\"adobe:ns:meta/\"><rdf:RDF "
                      "xmlns:rdf=\"http://www.w3.org/1999/02/22-rdf-syntax-ns#\"/></x:xmpmeta>");

// Writes the bytes to a temporary file and returns the verbose report. The file is closed before
// the tool starts so that buffered bytes reach the disk. The checks are EXPECT because ASSERT
// cannot be used in a function that returns a value.
QString exiftoolVerbose(const QByteArray& bytes) {
    QTemporaryDir dir;
    QFile file(dir.filePath("still.jpg"));
    EXPECT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(bytes);
    file.close();
    QProcess tool;
    tool.start("exiftool", {"-v", file.fileName()});
    EXPECT_TRUE(tool.waitForFinished(60000));
    return QString::fromUtf8(tool.readAllStandardOutput());
}

// The segment names exiftool walks through, in file order.
QStringList jpegSegments(const QString& report) {
    QStringList names;
    // Multiline mode lets ^ match at the start of every report line; without it only the first
    // line could match.
    static const QRegularExpression line("^JPEG (\\w+)", QRegularExpression::MultilineOption);
    for (auto it = line.globalMatch(report); it.hasNext();) names << it.next().captured(1);
    return names;
}

// The ICC data makes the writer add an APP2 segment, which the order test needs as a landmark
// after the two APP1 segments.
QByteArray exportedJpeg() {
    return test::writeTestJpeg(srgbIccForJpeg().data);
}

// PNG stores lengths and CRCs with the high byte first: 0x0102 becomes 00 00 01 02.
QByteArray be32(uint32_t v) {
    QByteArray out(4, '\0');
    for (int k = 0; k < 4; ++k) out[k] = static_cast<char>(v >> (24 - 8 * k));
    return out;
}

// A chunk with its CRC, put before the first IDAT or before IEND.
QByteArray withChunk(const QByteArray& png, const QByteArray& type, const QByteArray& data, const char* before) {
    // The CRC of a PNG chunk covers its type and data but not its length, so these two are joined
    // first.
    const QByteArray typed = type + data;
    const uLong crc = crc32(0, reinterpret_cast<const Bytef*>(typed.constData()), static_cast<uInt>(typed.size()));
    // The name found is preceded by its chunk's 4-byte length; stepping back over it inserts the
    // new chunk between two whole chunks.
    const qsizetype at = png.indexOf(before) - 4;
    return png.left(at) + be32(static_cast<uint32_t>(data.size())) + typed + be32(static_cast<uint32_t>(crc)) +
           png.mid(at);
}

TEST(ExportMetadataTest, JpegGetsOneExifAndOneXmpInOrderAndSplicingAgainChangesNothing) {
    // The old blocks go in first so that the second round has something to replace; a splice that
    // merely added would leave four APP1 segments.
    QByteArray jpeg = spliceJpegXmp(spliceJpegExif(exportedJpeg(), "old exif"), "old xmp");
    jpeg = spliceJpegXmp(spliceJpegExif(jpeg, kExif), kXmp);
    const QString report = exiftoolVerbose(jpeg);
    const QStringList segments = jpegSegments(report);
    ASSERT_GE(segments.size(), 4) << report.toStdString();
    EXPECT_EQ(segments.mid(0, 4), QStringList({"APP0", "APP1", "APP1", "APP2"})) << report.toStdString();
    EXPECT_EQ(segments.count("APP1"), 2);
    EXPECT_TRUE(report.contains("XMP")) << report.toStdString();
    EXPECT_EQ(jpeg.count("Exif\0\0"), 1);
    EXPECT_EQ(jpeg.count("http://ns.adobe.com/xap/1.0/"), 1);
    EXPECT_LT(jpeg.indexOf("Exif"), jpeg.indexOf("http://ns.adobe.com/xap/1.0/"));
    // The same blocks spliced in again must give identical bytes, so both the position and the
    // contents are stable.
    EXPECT_EQ(spliceJpegXmp(spliceJpegExif(jpeg, kExif), kXmp), jpeg);
}

// The length field counts its own 2 bytes, the identifier and the block. For EXIF that is 2 + 6 +
// 65525 = 65533, for XMP 2 + 29 + 65502 = 65533. One byte more and the JPEG comes back as it was.
TEST(ExportMetadataTest, JpegMetadataMustFitOneSegment) {
    const QByteArray jpeg = exportedJpeg();
    struct Case {
        bool exif;
        qsizetype size;
        int segmentLength;  // 0: not written
    };
    for (const Case& c : {Case{true, 65525, 65533}, Case{true, 65526, 0}, Case{false, 65502, 65533},
                          Case{false, 65503, 0}}) {
        const QByteArray block(c.size, 'x');
        const QByteArray out = c.exif ? spliceJpegExif(jpeg, block) : spliceJpegXmp(jpeg, block);
        if (c.segmentLength == 0) {
            EXPECT_EQ(out, jpeg) << c.size;
            continue;
        }
        // The identifier follows the 2-byte marker and the 2-byte length, so four bytes back is
        // the 0xFF of the marker.
        const qsizetype at = out.indexOf(c.exif ? QByteArray("Exif\0\0", 6) : QByteArray("http://ns.adobe.com")) - 4;
        ASSERT_GE(at, 0);
        EXPECT_EQ(static_cast<uint8_t>(out[at + 1]), 0xE1);
        EXPECT_EQ((static_cast<uint8_t>(out[at + 2]) << 8) | static_cast<uint8_t>(out[at + 3]), c.segmentLength);
    }
}

TEST(ExportMetadataTest, MalformedJpegsComeBackUnchangedOrGainTheSegmentAfterSoi) {
    // The APP1 length claims 0x7FFF = 32767 bytes where ten follow, so the segment walk cannot get
    // past it.
    QByteArray runsPast = QByteArray("\xFF\xD8\xFF\xE1\x7F\xFF", 6) + QByteArray(10, 'x');
    EXPECT_EQ(spliceJpegExif(runsPast, kExif), runsPast);
    EXPECT_EQ(spliceJpegXmp("not a jpeg", kXmp), QByteArray("not a jpeg"));
    // A JPEG with no APP segments: the start marker, a quantisation segment of length 4 and the
    // end marker. The new segment goes in at offset 2 and everything behind it stays as it was.
    const QByteArray quantFirst = QByteArray("\xFF\xD8\xFF\xDB\x00\x04\x01\x02\xFF\xD9", 10);
    const QByteArray out = spliceJpegExif(quantFirst, kExif);
    EXPECT_EQ(out.mid(2, 2), QByteArray("\xFF\xE1", 2));
    EXPECT_TRUE(out.endsWith(quantFirst.mid(2)));
}

TEST(ExportMetadataTest, PngChunksLandBeforeTheFirstIdatWithValidCrcs) {
    QImage image(3, 2, QImage::Format_RGBA8888);
    image.fill(QColor(200, 100, 50));
    // The encoder returns a coroutine task; waitFor blocks until it has the PNG.
    const QByteArray png = QCoro::waitFor(ExportService().encode(image, ExportMetadata{kExif, kXmp}));
    const QString report = test::pngcheck(png);
    const QStringList chunks = [&] {
        QStringList names;
        static const QRegularExpression chunk("chunk (\\w{4}) at offset");
        for (auto it = chunk.globalMatch(report); it.hasNext();) names << it.next().captured(1);
        return names;
    }();
    const int idat = static_cast<int>(chunks.indexOf("IDAT"));
    // A missing IDAT gives -1, which fails here before idat - 2 is used as a position.
    ASSERT_GE(idat, 2) << report.toStdString();
    EXPECT_EQ(chunks.mid(idat - 2, 3), QStringList({"eXIf", "iTXt", "IDAT"})) << report.toStdString();
    EXPECT_LT(chunks.indexOf("iCCP"), idat - 2);
    EXPECT_EQ(chunks.count("eXIf"), 1);
    EXPECT_EQ(chunks.count("iTXt"), 1);
    // Splicing the same blocks into the encoder's result changes nothing, so the encoder and the
    // splice functions agree on the layout.
    EXPECT_EQ(splicePngXmp(splicePngExif(png, kExif), kXmp), png);
}

TEST(ExportMetadataTest, PngKeepsOtherTextAndLateChunksAndRefusesTruncation) {
    const QByteArray base = encodePng({QByteArray(4, '\x7F'), 1, 1});
    // The five zero bytes are the keyword's end, the compression flag and method, and the empty
    // language tag and translated keyword. The explicit length keeps them from ending the array
    // early.
    const QByteArray comment = QByteArray("Comment\0\0\0\0\0hello", 17);
    QByteArray png = withChunk(base, "iTXt", comment, "IDAT");
    // XMP sits in an iTXt chunk too and is told apart by this keyword, so replacing it must not
    // touch the comment.
    png = withChunk(png, "iTXt", QByteArray("XML:com.adobe.xmp\0\0\0\0\0old", 25), "IDAT");
    EXPECT_TRUE(test::pngcheck(splicePngXmp(png, kXmp)).contains("Comment"));
    // PNG allows one eXIf; one that stands after the image data is not looked at.
    png = withChunk(png, "eXIf", kExif, "IEND");
    const QByteArray spliced = splicePngExif(splicePngXmp(png, kXmp), kExif);
    EXPECT_TRUE(spliced.contains(comment));
    EXPECT_FALSE(spliced.contains("old"));
    // One eXIf is the new one before the image data, the other the late one left in place.
    EXPECT_EQ(spliced.count("eXIf"), 2);
    EXPECT_LT(spliced.indexOf("eXIf"), spliced.indexOf("IDAT"));
    EXPECT_GT(spliced.lastIndexOf("eXIf"), spliced.indexOf("IDAT"));

    QByteArray truncated = base;
    // Keeps the chunk's type and two further bytes, so its declared length runs past the end.
    truncated.truncate(base.indexOf("IDAT") + 6);
    EXPECT_EQ(splicePngExif(truncated, kExif), truncated);
    EXPECT_EQ(splicePngXmp("\x89PNG", kXmp), QByteArray("\x89PNG"));
    // Both cuts fall on length fields, so the chunks that remain are whole and only the IDAT is
    // gone.
    const QByteArray noIdat = base.left(base.indexOf("IDAT") - 4) + base.mid(base.indexOf("IEND") - 4);
    EXPECT_EQ(splicePngXmp(noIdat, kXmp), noIdat);
}

}  // namespace
}  // namespace vd
