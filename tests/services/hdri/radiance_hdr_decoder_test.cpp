/*
 * Checks the Radiance decoder against bytes written by hand, against its own result for the same
 * pixels in another row layout, and against ImageMagick. The fixture builds files with either flat
 * or run-length rows, and small helpers turn text into bytes and a refusal into its message.
 * Decoded pictures are compared as interleaved red, green and blue floats, so pixel n starts at
 * index 3n. The ImageMagick test needs the convert program on the path and fails without it.
 */
#include "engine/hdri/decoder/radiance_hdr_decoder.h"
#include "hdr_file_fixture.h"
#include "support/test_paths.h"

#include <QProcess>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cstring>
#include <fstream>
#include <iterator>

namespace vd {
namespace {

std::vector<uint8_t> bytesOf(const std::string& text) {
    // The braces still choose the iterator-range constructor, because string iterators do not
    // convert to bytes. NUL characters inside the text are kept.
    return {text.begin(), text.end()};
}

// Catches the format exception alone, so a different exception type fails the calling test instead
// of passing as a message.
std::string errorOf(const std::vector<uint8_t>& bytes) {
    try {
        decodeRadianceHdr(bytes);
    } catch (const HdrFormatException& e) {
        return e.message();
    }
    return "decoded";
}

TEST(RadianceHdrDecoder, DecodesMantissasTimesPowerOfTwoWithoutOffset) {
    // A mantissa m with exponent e means m * 2^(e-136): 128 with 129 gives 128/128 = 1.0, and 64
    // and 32 give 0.5 and 0.25. No half is added to the mantissa. Exponent 0 means black, whatever
    // the second pixel's mantissas say.
    const auto file = test::hdrFile(2, 1, {{128, 64, 32, 129}, {200, 100, 50, 0}}, false);
    const EquirectHdr hdr = decodeRadianceHdr(file);
    ASSERT_EQ(hdr.width, 2);
    ASSERT_EQ(hdr.height, 1);
    EXPECT_EQ(hdr.pixels, (std::vector<float>{1.0f, 0.5f, 0.25f, 0.0f, 0.0f, 0.0f}));
}

TEST(RadianceHdrDecoder, RunLengthRowsMatchFlatRows) {
    std::vector<test::Rgbe> pixels;
    // Each plane tests the encoder differently: red has runs of four nines between changing
    // values, green changes at each pixel, blue is one long run, and the exponent cycles through
    // five values. The rows start with red 9, 40 and 9, so the flat version cannot be mistaken for
    // a run-length one.
    for (int i = 0; i < 40 * 3; ++i)
        pixels.push_back({static_cast<uint8_t>(i % 7 < 4 ? 9 : i), static_cast<uint8_t>(i * 3), 17,
                          static_cast<uint8_t>(120 + i % 5)});
    const EquirectHdr flat = decodeRadianceHdr(test::hdrFile(40, 3, pixels, false));
    const EquirectHdr rle = decodeRadianceHdr(test::hdrFile(40, 3, pixels, true));
    EXPECT_EQ(flat, rle);
}

TEST(RadianceHdrDecoder, RunCountAbove128RepeatsTheNextByte) {
    // Width 8: red plane = run of 2 sevens + literal 6, the other planes all runs of 8.
    std::vector<uint8_t> file = bytesOf(test::hdrHeader(8, 1));
    // The row opens with the marker 2, 2 and the width as 0, 8. The planes follow in the order
    // red, green, blue, exponent. A count above 128 is a run of count minus 128: 130 repeats 7
    // twice, and 136 fills a whole plane of 8.
    file.insert(file.end(), {2, 2, 0, 8, 130, 7, 6, 1, 2, 3, 4, 5, 6, 136, 0, 136, 0, 136, 128});
    const EquirectHdr hdr = decodeRadianceHdr(file);
    // The exponent plane holds 128, so one mantissa step is 2^(128-136) = 1/256.
    const float unit = 1.0f / 256.0f;
    EXPECT_EQ(hdr.pixels[0], 7 * unit);
    EXPECT_EQ(hdr.pixels[3], 7 * unit);
    EXPECT_EQ(hdr.pixels[6], 1 * unit);
}

TEST(RadianceHdrDecoder, NarrowRowsAreAlwaysFlat) {
    // Seven pixels whose first bytes look like a run-length marker.
    std::vector<test::Rgbe> pixels(7, {2, 2, 0, 7});
    // Run-length rows need at least 8 columns. If the first pixel were taken for a marker, this
    // second pixel would not decode to 128/128 = 1.0.
    pixels[1] = {128, 0, 0, 129};
    const EquirectHdr hdr = decodeRadianceHdr(test::hdrFile(7, 1, pixels, false));
    EXPECT_EQ(hdr.pixels[3], 1.0f);
}

TEST(RadianceHdrDecoder, RefusesMalformedInputWithItsMessage) {
    const std::string ok = "#?RADIANCE\n\n";
    const std::vector<uint8_t> row8 = {2, 2, 0, 8};
    // Joins header text and binary pixel data, which could not share one literal without escapes.
    auto with = [](std::string text, std::vector<uint8_t> tail) {
        auto bytes = bytesOf(text);
        bytes.insert(bytes.end(), tail.begin(), tail.end());
        return bytes;
    };
    std::string longHeader = "#?RADIANCE\n";
    // More header lines than the decoder will read before it gives up looking for the blank line.
    for (int i = 0; i < 256; ++i) longHeader += "X=1\n";
    struct Case {
        std::vector<uint8_t> bytes;
        std::string message;
    };
    // The size cases bracket the limit: 16384 x 16384 is too large, while 8192 x 16384 passes that
    // check and fails for lack of data. In the span cases a count of 9 and a run of 137 - 128 = 9
    // both exceed the 8 columns. The last case fills three planes and two columns of the fourth
    // before it meets a zero count, so the check must hold in the middle of a plane too.
    const std::vector<Case> cases = {
        {bytesOf("#?RADIANCE"), "Header ended without a newline"},
        {bytesOf("#?PNG\n\n-Y 1 +X 1\n"), "Not a Radiance file"},
        {bytesOf(longHeader + "\n-Y 1 +X 1\n"), "Header has no end"},
        {bytesOf(ok + "+Y 1 +X 1\n"), "Unsupported scanline orientation"},
        {bytesOf(ok + "-Y 1 -X 1\n"), "Unsupported scanline orientation"},
        {bytesOf(ok + "-Y 1 +X"), "Header ended without a newline"},
        {bytesOf(ok + "-Y 0 +X 4\n"), "Empty image"},
        {bytesOf(ok + "-Y 40000 +X 4\n"), "Image is too large"},
        {bytesOf(ok + "-Y 16384 +X 16384\n"), "Image is too large"},
        {bytesOf(ok + "-Y 99999999999999999999999 +X 1\n"), "Image is too large"},
        // A huge declared picture with almost no data is refused before anything is allocated.
        {with(ok + "-Y 8192 +X 16384\n", {1, 2, 3, 4}), "File ended mid-scanline"},
        {with(ok + "-Y 1 +X 2\n", {1, 2, 3, 4, 5}), "File ended mid-scanline"},
        {with(ok + "-Y 1 +X 8\n",
              {1, 1, 1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}),
         "Old-style RLE files are not supported"},
        {with(ok + "-Y 1 +X 8\n", {2, 2, 0, 8, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}),
         "Zero-length span in a scanline"},
        {with(ok + "-Y 1 +X 8\n", {2, 2, 0, 8, 9, 1, 2, 3, 4, 5, 6, 7, 8, 9, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}),
         "Literal span overruns the scanline"},
        {with(ok + "-Y 1 +X 8\n", {2, 2, 0, 8, 137, 1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}),
         "Run overruns the scanline"},
        {with(ok + "-Y 1 +X 8\n", {2, 2, 0, 8, 136, 1, 136, 1, 136, 1, 130, 1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}),
         "Zero-length span in a scanline"},
    };
    // The input is printed with a failure because the loop alone would not tell which case broke.
    for (const auto& c : cases) EXPECT_EQ(errorOf(c.bytes), c.message) << std::string(c.bytes.begin(), c.bytes.end());
    EXPECT_EQ(HdrFormatException("x").toString(), "HdrFormatException: x");

    // Carriage returns stay in the lines, so a CR-LF header never ends where it should.
    auto crlf = bytesOf("#?RADIANCE\r\nFORMAT=32-bit_rle_rgbe\r\n\r\n-Y 2 +X 2\r\n");
    // The sixth byte is 10, a newline inside the pixel data, so a reader that has run past the
    // header finds one more line end here.
    crlf.insert(crlf.end(), {128, 64, 32, 129, 128, 10, 32, 129, 128, 64, 32, 129, 128, 64, 32, 129});
    // Only the exception type is required; the message may depend on where the reader gives up.
    EXPECT_THROW(decodeRadianceHdr(crlf), HdrFormatException);
}

TEST(RadianceHdrDecoder, AcceptsHeaderVariantsAndIgnoresTrailingBytes) {
    // EXPOSURE is read past and not applied: 128 with exponent 129 still gives 1.0. Tabs, repeated
    // blanks and trailing blanks in the size line are accepted, and the three bytes after the only
    // pixel are ignored.
    auto file = bytesOf("#?RGBE\nEXPOSURE=2\n\n-Y\t1   +X 1  \n");
    file.insert(file.end(), {128, 128, 128, 129, 9, 9, 9});
    EXPECT_EQ(decodeRadianceHdr(file).pixels, (std::vector<float>{1.0f, 1.0f, 1.0f}));
}

std::vector<uint8_t> readAll(const QString& path) {
    // A file that cannot be opened yields an empty vector, not an error, so callers have to check
    // the size.
    std::ifstream in(path.toStdString(), std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

TEST(RadianceHdrDecoder, AgreesWithImageMagick) {
    QTemporaryDir dir;
    const QString hdr = dir.filePath("plasma.hdr");
    const QString raw = dir.filePath("plasma.rgbf");
    QProcess make;
    // The seed keeps the plasma picture the same from run to run.
    make.start("convert", {"-size", "96x40", "-seed", "7", "plasma:red-blue", hdr});
    ASSERT_TRUE(make.waitForFinished(60000) && make.exitCode() == 0) << make.readAllStandardError().toStdString();
    QProcess read;
    // Relabelled so that ImageMagick hands back the linear values it read, not sRGB codes.
    read.start("convert", {hdr, "-set", "colorspace", "sRGB", "-depth", "32", "-define",
                           "quantum:format=floating-point", "rgb:" + raw});
    ASSERT_TRUE(read.waitForFinished(60000) && read.exitCode() == 0) << read.readAllStandardError().toStdString();

    const auto file = readAll(hdr);
    ASSERT_GT(file.size(), 0u);
    // ImageMagick writes run-length rows at this width; the test would prove less otherwise.
    const std::string text(file.begin(), file.end());
    // The explicit length 4 is needed because the marker contains a NUL, at which the literal
    // would otherwise end. The last two bytes are the width: 0x0060 = 96.
    ASSERT_NE(text.find(std::string("\x02\x02\x00\x60", 4)), std::string::npos);
    const EquirectHdr ours = decodeRadianceHdr(file);
    const auto theirs = readAll(raw);
    ASSERT_EQ(ours.width, 96);
    ASSERT_EQ(ours.height, 40);
    // Four bytes per float and three floats per pixel: 96 * 40 * 3 * 4 = 46,080 bytes.
    ASSERT_EQ(theirs.size(), ours.pixels.size() * 4);
    // ImageMagick keeps 16-bit quanta here: agreement to 1/65535 and a little.
    for (size_t i = 0; i < ours.pixels.size(); ++i) {
        float value;
        // Copied rather than cast, since the bytes are not float objects and need not be aligned
        // for one.
        std::memcpy(&value, theirs.data() + i * 4, 4);
        ASSERT_NEAR(ours.pixels[i], value, 2e-5) << "value " << i;
    }
}

}  // namespace
}  // namespace vd
