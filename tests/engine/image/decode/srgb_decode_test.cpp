// The one decode road: the profile marker scan, the caps taken from the header, orientation and
// colour conversion, judged against lcms2 (Pillow's ImageCms) and exiftool.
#include "engine/image/extensions/image_service.h"
#include "engine/image/decode/srgb_decode.h"

#include "support/image_bytes.h"
#include "support/python_runner.h"
#include "support/settle_task.h"

#include <QBuffer>
#include <QColorSpace>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cstdlib>
#include <algorithm>

namespace vd {
namespace {

// A void function could stop on ASSERT, but this one returns a value, so a failed open is recorded
// with EXPECT and the caller goes on with an empty array.
QByteArray readAllOf(const QString& path) {
    QFile file(path);
    EXPECT_TRUE(file.open(QIODevice::ReadOnly)) << path.toStdString();
    return file.readAll();
}

using test::pngOf;

// The scan looks for literal marker bytes near the start of the data, or for a TIFF signature in
// its first four bytes. It is only a cheap hint: a marker amid filler counts although no real
// picture surrounds it.
TEST(MayCarryColorProfile, FindsMarkersInsideTheWindowOnly) {
    constexpr int kWindow = 262'144;
    // Overwrites filler in place, so the array keeps exactly `length` bytes and the marker starts
    // exactly at `offset`. The filler 'x' forms no marker by itself.
    const auto at = [](int length, int offset, const QByteArray& marker) {
        QByteArray bytes(length, 'x');
        bytes.replace(offset, marker.size(), marker);
        return bytes;
    };
    struct Case {
        const char* what;
        QByteArray bytes;
        bool expected;
    };
    // The window rows pin the edge to the byte. A four-byte marker at kWindow - 4 fills 262140 to
    // 262143, the last bytes inside; one byte later its final letter falls outside and it no
    // longer counts. The TIFF rows hold nothing but a signature, so they pass without any marker,
    // while three bytes are too few to hold one.
    const Case cases[] = {
        {"plain bytes", QByteArray(1000, 'x'), false},
        {"JPEG ICC segment", at(1000, 20, "ICC_PROFILE"), true},
        {"PNG iCCP", at(1000, 33, "iCCP"), true},
        {"PNG cHRM", at(1000, 33, "cHRM"), true},
        {"ISO colr box", at(1000, 40, "colr"), true},
        {"WebP ICCP", at(1000, 12, "ICCP"), true},
        {"case matters", at(1000, 12, "iccp"), false},
        {"4 bytes before the window end", at(kWindow + 100, kWindow - 4, "iCCP"), true},
        {"3 bytes before the window end", at(kWindow + 100, kWindow - 3, "iCCP"), false},
        {"past the window", at(kWindow + 100, kWindow + 10, "iCCP"), false},
        {"big-endian TIFF", QByteArray::fromHex("4D4D002A"), true},
        {"big-endian TIFF, byte 2 untested", QByteArray::fromHex("4D4DFF2A"), true},
        {"little-endian TIFF", QByteArray::fromHex("49492A00"), true},
        {"3 bytes", QByteArray::fromHex("49492A"), false},
        {"empty", QByteArray(), false},
    };
    for (const Case& c : cases) EXPECT_EQ(mayCarryColorProfile(c.bytes), c.expected) << c.what;
}

TEST(ImageService, OffersRawKindsOnlyWithTheCapability) {
    const std::vector<std::string> plain = ImageService::supportedExtensions(false);
    EXPECT_EQ(plain, (std::vector<std::string>{"png", "jpg", "jpeg", "webp", "bmp", "gif"}));
    const std::vector<std::string> raw = ImageService::supportedExtensions(true);
    // Six plain kinds and fifteen raw ones make 21. This is an ASSERT because std::equal and
    // raw[6] below read the list without checking its length.
    ASSERT_EQ(raw.size(), 21u);
    EXPECT_TRUE(std::equal(plain.begin(), plain.end(), raw.begin()));
    // Index 6 is the first entry after the six plain kinds, so the raw kinds are appended and the
    // plain order stays as it was.
    EXPECT_EQ(raw[6], "cr2");
    EXPECT_EQ(raw.back(), "rwl");
}

TEST(DecodeImageSrgb, RefusesBadBytesAndOversizedHeadersBeforeAllocating) {
    EXPECT_THROW(decodeImageSrgbSync(QByteArray()), ImageDecodeError);
    EXPECT_THROW(decodeImageSrgbSync("not a picture at all"), ImageDecodeError);
    // A BMP header claiming 60000 x 60000 pixels with 4 x 4 pixels behind it.
    QImage small(4, 4, QImage::Format_RGB32);
    small.fill(Qt::red);
    QByteArray lying;
    {
        // The inner scope closes the buffer before the array it writes into is edited by hand
        // below.
        QBuffer buffer(&lying);
        buffer.open(QIODevice::WriteOnly);
        small.save(&buffer, "BMP");
    }
    // BMP stores its numbers little-endian: the bytes 60 EA 00 00 read as 0x0000EA60, which is
    // 60000.
    const QByteArray side = QByteArray::fromHex("60EA0000");
    // The width sits at byte 18 and the height at byte 22 of a BMP with the usual info header.
    // Replacing four bytes by four leaves everything after them in place.
    lying.replace(18, 4, side);
    lying.replace(22, 4, side);
    EXPECT_THROW(decodeImageSrgbSync(lying), ImageDecodeError);
    // The caller's own cap is checked against the header before any pixel is decoded.
    DecodeOptions capped;
    // The picture has 4 x 4 = 16 pixels, so 15 is the largest cap that must still refuse it.
    capped.maxPixels = 15;
    // A try block stands in for EXPECT_THROW because the message is compared too. It must name the
    // size read from the header.
    try {
        decodeImageSrgbSync(pngOf(small), capped);
        FAIL() << "a picture beyond the cap decoded";
    } catch (const ImageDecodeError& error) {
        EXPECT_STREQ(error.what(), "the picture is too large (4 x 4 pixels)");
    }
}

TEST(DecodeImageSrgb, RefusesAPngChunkLongerThanTheBytesBeforeTheDecoderAllocatesIt) {
    QImage small(3, 2, QImage::Format_RGB32);
    small.fill(Qt::red);
    const QByteArray good = pngOf(small);
    // The untouched bytes must decode, so that the refusal below can only come from the chunk
    // added to them.
    EXPECT_NO_THROW(decodeImageSrgbSync(good));
    // A text chunk after the pixels claiming 1.6 GB: libpng would allocate and clear that much
    // before failing (found by the fuzzer: seconds and gigabytes for a 277-byte file).
    QByteArray lying = good.left(good.size() - 12);
    // The length field of a PNG chunk is big-endian: 0x63720000 is 1668415488 bytes, yet only the
    // four letters of "date" follow it. No checksum is written, as the claim must be refused on
    // its length alone.
    lying += QByteArray::fromHex("63720000") + "tEXt" + QByteArray("date", 4);
    // Puts back the closing IEND chunk cut off above. It has no data, so it is 12 bytes: length,
    // type and checksum of four each.
    lying += good.right(12);
    try {
        decodeImageSrgbSync(lying);
        FAIL() << "the lying chunk reached the decoder";
    } catch (const ImageDecodeError& error) {
        EXPECT_STREQ(error.what(), "the PNG claims chunks longer than its bytes");
    }
}

TEST(DecodeImageSrgb, ScalesToATargetSideKeepingTheAspect) {
    QImage wide(400, 100, QImage::Format_RGB32);
    wide.fill(Qt::blue);
    DecodeOptions options;
    // Only the width is given; the height follows from the aspect, 100 * 128 / 400 = 32.
    options.targetWidth = 128;
    const QImage scaled = decodeImageSrgbSync(pngOf(wide), options);
    EXPECT_EQ(scaled.size(), QSize(128, 32));
    // Without options the asynchronous road keeps the stored size, so the scaling above came from
    // the option and not from the decoder itself.
    const ImagePtr async = test::settle(decodeImageSrgb(pngOf(wide)));
    ASSERT_TRUE(async);
    EXPECT_EQ(async->size(), QSize(400, 100));
}

// A smooth two-way ramp: what a photograph far larger than drawn looks like at the drawn size.
QImage ramp(QSize size) {
    QImage image(size, QImage::Format_RGB32);
    // Red follows x and green follows y while blue stays flat. The slopes are gentle, so a reduced
    // picture differs little with the exact scaling filter, and swapped axes or channels would
    // still show as a large gap.
    for (int y = 0; y < size.height(); ++y)
        for (int x = 0; x < size.width(); ++x)
            image.setPixel(x, y, qRgb(255 * x / size.width(), 255 * y / size.height(), 128));
    return image;
}

// Quality 95 keeps the JPEG loss small. For PNG the same number affects compression only, and the
// pixels come back exact.
QByteArray encoded(const QImage& image, const char* format) {
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, format, 95);
    return bytes;
}

// Gives the worst difference of any colour channel over all pixels, 0 for equal pictures; alpha is
// left out. The loops run over the size of `a`, so `b` must be at least as large, which the caller
// makes sure of by comparing sizes first.
int largestChannelGap(const QImage& a, const QImage& b) {
    int gap = 0;
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x) {
            const QRgb p = a.pixel(x, y), q = b.pixel(x, y);
            gap = std::max(
                {gap, std::abs(qRed(p) - qRed(q)), std::abs(qGreen(p) - qGreen(q)), std::abs(qBlue(p) - qBlue(q))});
        }
    return gap;
}

TEST(DecodeImageSrgb, APictureFarLargerThanDrawnDecodesAtTheDrawnSizeWithTheSameLook) {
    struct Case {
        const char* what;
        const char* format;
        QSize stored;
        double drawnScale;
        QSize decoded;
        // libjpeg scales in the frequency domain, which rounds a level apart from a whole decode
        // scaled afterwards.
        int levels = 1;
    };
    // Decoding shrinks only when the picture is drawn clearly smaller than stored. 1001 x 999 at
    // 0.25 is 250.25 x 249.75, and each side rounds up to 251 x 250. At 0.8 the result would be
    // 320 x 240, but the whole picture is kept; a scale of 3 never enlarges, and 0 means that no
    // scale is known. Rows that leave out `levels` allow a gap of one.
    const Case cases[] = {
        {"PNG drawn at a tenth", "PNG", QSize(1600, 1200), 0.1, QSize(160, 120)},
        {"JPEG drawn at a tenth", "JPEG", QSize(1600, 1200), 0.1, QSize(160, 120), 2},
        {"sides rounded up", "PNG", QSize(1001, 999), 0.25, QSize(251, 250)},
        {"drawn nearly whole", "PNG", QSize(400, 300), 0.8, QSize(400, 300)},
        {"drawn larger than stored", "PNG", QSize(64, 48), 3, QSize(64, 48)},
        {"no drawn scale", "PNG", QSize(64, 48), 0, QSize(64, 48)},
    };
    for (const Case& c : cases) {
        // Both decodes start from the same encoded bytes, so what JPEG lost in encoding is on both
        // sides and does not count as a gap.
        const QByteArray bytes = encoded(ramp(c.stored), c.format);
        const QImage whole = decodeImageSrgbSync(bytes);
        const QImage drawn = decodeImageSrgbSync(bytes, DecodeOptions{.drawnScale = c.drawnScale});
        ASSERT_EQ(drawn.size(), c.decoded) << c.what;
        // The aspect is ignored to get exactly the expected size: rounding each side up by itself
        // changes the ratio slightly, and the pixel comparison needs equal sizes.
        const QImage reference = whole.scaled(c.decoded, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
        EXPECT_LE(largestChannelGap(drawn.convertToFormat(QImage::Format_RGB32),
                                    reference.convertToFormat(QImage::Format_RGB32)),
                  c.levels)
            << c.what;
    }
}

// Each test gets a temporary directory of its own, deleted with its files when the fixture goes. A
// fatal failure in SetUp keeps the test body from running without one.
class TaggedPictures : public ::testing::Test {
  protected:
    void SetUp() override { ASSERT_TRUE(_dir.isValid()); }
    QString path(const char* name) const { return _dir.filePath(QString::fromLatin1(name)); }
    QTemporaryDir _dir;
};

// The profile is read from the system, so the tests built on it need this file to be installed,
// along with Python and Pillow.
constexpr const char* kWideGamut = "/usr/share/color/icc/colord/WideGamutRGB.icc";

// Writes a colour ramp tagged with the wide-gamut profile as `kind` (JPEG or PNG) and, beside it,
// lcms2's sRGB conversion of the very pixels the file decodes to.
constexpr const char* kTaggedScript = R"(
import sys
from PIL import Image, ImageCms
out, ref, kind, icc = sys.argv[1:5]
img = Image.new('RGB', (64, 48))
img.putdata([(x * 4, y * 5, (x * 3 + y * 2) % 256) for y in range(48) for x in range(64)])
profile = open(icc, 'rb').read()
img.save(out, kind, icc_profile=profile, **({'quality': 95} if kind == 'JPEG' else {}))
decoded = Image.open(out).convert('RGB')
wide = ImageCms.ImageCmsProfile(icc)
srgb = ImageCms.createProfile('sRGB')
ImageCms.profileToProfile(decoded, wide, srgb, renderingIntent=ImageCms.Intent.RELATIVE_COLORIMETRIC,
                          outputMode='RGB').save(ref, 'PNG')
)";

TEST_F(TaggedPictures, WideGamutJpegAndPngMatchLcms2WithinTwo) {
    for (const char* kind : {"JPEG", "PNG"}) {
        const QString file = path(kind), reference = path("reference.png");
        // The list fills sys.argv from index 1 in the order the script unpacks it: picture,
        // reference, kind, profile.
        test::runPython(kTaggedScript, {},
                        {file, reference, QString::fromLatin1(kind), QString::fromLatin1(kWideGamut)});
        const QByteArray bytes = readAllOf(file);
        // The marker scan has to notice the profile in files from a real encoder too, not only in
        // the made-up bytes of the first test.
        ASSERT_TRUE(mayCarryColorProfile(bytes)) << kind;
        // RGB888 puts three bytes per pixel in a row without alpha, so the rows can be compared
        // byte by byte. The loop stops at width * 3 and leaves out any padding at the row's end.
        const QImage decoded = decodeImageSrgbSync(bytes).convertToFormat(QImage::Format_RGB888);
        const QImage expected = QImage(reference).convertToFormat(QImage::Format_RGB888);
        ASSERT_EQ(decoded.size(), expected.size()) << kind;
        int worst = 0;
        for (int y = 0; y < decoded.height(); ++y) {
            const uchar* a = decoded.constScanLine(y);
            const uchar* b = expected.constScanLine(y);
            for (int i = 0; i < decoded.width() * 3; ++i) worst = std::max(worst, std::abs(a[i] - b[i]));
        }
        EXPECT_LE(worst, 2) << kind;
        // The conversion really happened: the wide-gamut ramp differs from its raw values.
        const QImage raw = QImage(file).convertToFormat(QImage::Format_RGB888);
        // The script paints (160, 200, 200) at this spot. If neither side had been converted, the
        // two would agree and the limit above would pass; this check rules that out.
        EXPECT_NE(raw.pixel(40, 40), decoded.pixel(40, 40)) << kind;
    }
}

TEST_F(TaggedPictures, ExifOrientationSixDecodesUprightAndConverted) {
    const QString file = path("turned.jpg");
    test::runPython(R"(
import sys
from PIL import Image
img = Image.new('RGB', (60, 30), (50, 60, 190))
img.paste((200, 40, 40), (0, 0, 10, 10))
img.save(sys.argv[1], 'JPEG', quality=95, icc_profile=open(sys.argv[2], 'rb').read())
)",
                    {}, {file, QString::fromLatin1(kWideGamut)});
    // The tag is added after saving, so the stored pixels stay 60 x 30 and unturned. With -n,
    // exiftool takes the 6 as the raw tag value.
    QProcess exiftool;
    exiftool.start("exiftool", {"-q", "-overwrite_original", "-n", "-Orientation=6", file});
    ASSERT_TRUE(exiftool.waitForFinished(60'000));
    ASSERT_EQ(exiftool.exitCode(), 0) << exiftool.readAllStandardError().toStdString();
    const QByteArray bytes = readAllOf(file);
    // The size told from the bytes must already have its sides swapped, so that it agrees with the
    // picture the decode returns.
    EXPECT_EQ(decodedSizeOf(bytes), QSize(30, 60));
    const QImage upright = decodeImageFileSrgbSync(file);
    ASSERT_EQ(upright.size(), QSize(30, 60));
    // A quarter turn clockwise takes the stored top-left corner to the top right.
    EXPECT_GT(qRed(upright.pixel(25, 4)), 200) << "the wide-gamut red is more saturated in sRGB";
    // Turning clockwise moves stored (x, y) to (29 - y, x). The red patch at 0 to 9 on both axes
    // lands on x 20 to 29, y 0 to 9, so (25, 4) comes from stored (4, 4), well inside it and away
    // from blurred JPEG edges.
    EXPECT_LT(qGreen(upright.pixel(25, 4)), 20);
    // This pixel comes from stored (4, 25), the blue ground. It would be red had the turn been
    // left out.
    EXPECT_LT(qRed(upright.pixel(4, 4)), 60);
}

TEST(DecodeImageFileSrgb, RefusesWhatIsNotARegularPictureFile) {
    // The three paths fail in different ways: the first does not exist, the second is a device
    // whose reading never ends, and the third is a regular file that reports size 0 and holds
    // text.
    EXPECT_THROW(decodeImageFileSrgbSync("/definitely/not/here.png"), ImageDecodeError);
    EXPECT_THROW(decodeImageFileSrgbSync("/dev/zero"), ImageDecodeError);
    EXPECT_THROW(decodeImageFileSrgbSync("/proc/self/status"), ImageDecodeError);
}

}  // namespace
}  // namespace vd
