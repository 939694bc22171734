/*
 * Tests the bake from a decoded panorama to KTX bytes, from the inside out: float packing,
 * harmonic text, the picture pyramid, the file layout and then whole lighting and sky files. Small
 * readers in this file unpack words and texels independently of the writer, and a Python script
 * parses the layout a second time. The pictures are constant, black or carry one bright patch, so
 * the expected light can be worked out by hand.
 */
#include "services/hdri/bake/showcase_ibl_bake.h"
#include "hdr_file_fixture.h"
#include "services/hdri/bake/cube_prefilter.h"
#include "services/hdri/bake/env_pyramid.h"
#include "services/hdri/bake/ktx_cube_writer.h"
#include "services/hdri/bake/showcase_sh.h"
#include "engine/hdri/decoder/hdr_format_exception.h"
#include "support/python_runner.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <numbers>

namespace vd {
namespace {

EquirectHdr constantPicture(int w, int h, float r, float g, float b) {
    EquirectHdr p{w, h, {}};
    for (int i = 0; i < w * h; ++i) p.pixels.insert(p.pixels.end(), {r, g, b});
    return p;
}

// Undoes the packing of an unsigned float with a 5-bit exponent biased by 15. With 6 mantissa
// bits, 960 = 15 * 64 gives exponent 15 and mantissa 0, hence 1.0. Exponent 0 marks a denormal
// without the implied one: with 5 bits, 16 gives 16/32 * 2^-14 = 2^-15. Exponent 31 gets no
// special treatment.
double unpackUFloat(uint32_t field, int mantissaBits) {
    const uint32_t m = field & ((1u << mantissaBits) - 1);
    const int e = static_cast<int>(field >> mantissaBits);
    if (e == 0) return std::ldexp(m / std::ldexp(1.0, mantissaBits), -14);
    return std::ldexp(1.0 + m / std::ldexp(1.0, mantissaBits), e - 15);
}

std::array<double, 3> unpackTexel(uint32_t w) {
    // Red sits in the low 11 bits, green in the next 11 and blue in the top 10. Blue has one
    // mantissa bit less, so its steps are twice as coarse.
    return {unpackUFloat(w & 0x7FF, 6), unpackUFloat((w >> 11) & 0x7FF, 6), unpackUFloat(w >> 22, 5)};
}

uint32_t wordAt(const std::vector<uint8_t>& bytes, size_t at) {
    // Little-endian. The top byte is widened first, because as an int a byte of 128 or more
    // shifted by 24 would not fit. The offset is not checked; at + 3 must lie inside the vector.
    return bytes[at] | (bytes[at + 1] << 8) | (bytes[at + 2] << 16) | (uint32_t{bytes[at + 3]} << 24);
}

// Offset of the first texel of the first level.
size_t firstTexelOffset(const std::vector<uint8_t>& ktx) {
    // The 64-byte header is followed by the key-value block, whose length is the word at 60, and
    // then by the 4-byte size of the first level.
    return 64 + wordAt(ktx, 60) + 4;
}

std::string writeTemp(const QTemporaryDir& dir, const std::vector<uint8_t>& bytes) {
    const std::string path = dir.filePath("cube.ktx").toStdString();
    // The temporary stream is closed when the statement ends, so another process can read the
    // whole file. The file goes away with the directory, which the caller must keep alive.
    std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()), bytes.size());
    return path;
}

TEST(ShowcaseIblBake, PacksUnsignedFloats) {
    struct Case {
        int bits;
        double value;
        uint32_t expected;
    };
    // Values beyond the largest finite one clamp to it, infinity included: 1983 = 30 * 64 + 63
    // stands for 65024. Negative numbers and NaN become 0. For 1.999 the mantissa rounds up to 64,
    // which must carry into the exponent and give 16 * 64, that is 2.0.
    const Case cases[] = {
        {6, 1.0, 960},
        {6, 65024, 1983},
        {6, 1e9, 1983},
        {6, INFINITY, 1983},
        {5, 64512, 30 * 32 + 31},
        {5, std::ldexp(1.0, -15), 16},
        {6, 0.0, 0},
        {6, -1.0, 0},
        {6, NAN, 0},
        {6, 8.0, 18 * 64},
        {6, 1.0 + 1.0 / 128, 961},  // half a step rounds away from zero
        {6, 1.999, 16 * 64},
        {5, 0.5, 14 * 32},
    };
    for (const auto& c : cases) EXPECT_EQ(ibl::packUFloat(c.bits, c.value), c.expected) << c.bits << " " << c.value;
}

TEST(ShowcaseIblBake, FormatsHarmonicsWithSixSignificantDigits) {
    // Mostly the style of printf's %g, but 0.00001234 stays in plain notation where %g would use
    // an exponent, and negative zero loses its sign. Rounding can change the form: 999999.5 rounds
    // to seven digits and so becomes 1e+06.
    const std::pair<double, const char*> cases[] = {
        {0.5, "0.5"},
        {100, "100"},
        {123.456789, "123.457"},
        {-0.25, "-0.25"},
        {1234567, "1.23457e+06"},
        {1e-7, "1e-07"},
        {0.00001234, "0.00001234"},
        {0.0, "0"},
        {-0.0, "0"},
        {999999.5, "1e+06"},
        {123456.4, "123456"},
        {9.9999996, "10"},
        {1e20, "1e+20"},
        {-3.5e-9, "-3.5e-09"},
    };
    for (const auto& [value, text] : cases) EXPECT_EQ(ibl::formatShValue(value), text) << value;
}

TEST(ShowcaseIblBake, PyramidHalvesToAtMost1024AndStopsAtEightRows) {
    const auto pyramid = ibl::EnvPyramid::from(constantPicture(2048, 1024, 1, 1, 1));
    std::vector<int> widths;
    for (const auto& level : pyramid.levels()) widths.push_back(level.width);
    // The 2048-wide input is halved before it becomes the first level, and halving ends at 16 x 8.
    EXPECT_EQ(widths, (std::vector<int>{1024, 512, 256, 128, 64, 32, 16}));
    EXPECT_EQ(pyramid.levels().back().height, 8);
    // Called without an argument to pin down the default width limit.
    EXPECT_EQ(pyramid.levelAtMost().width, 128);
}

TEST(ShowcaseIblBake, WritesTheKtxLayoutThePythonReaderExpects) {
    EquirectHdr picture = constantPicture(256, 128, 0.2f, 0.3f, 0.4f);
    // A small red-hot patch gives the harmonics something directional to describe, which a
    // constant picture would not.
    for (int y = 10; y < 20; ++y)
        for (int x = 60; x < 70; ++x) picture.pixels[(y * 256 + x) * 3] = 40.0f;
    const ShowcaseIblBake bake = bakeShowcaseIblFrom(picture);
    QTemporaryDir dir;
    const std::string script = R"(
import struct, sys
data = open(sys.argv[1], 'rb').read()
assert data[:12] == bytes([0xAB,0x4B,0x54,0x58,0x20,0x31,0x31,0xBB,0x0D,0x0A,0x1A,0x0A])
h = struct.unpack_from('<13I', data, 12)
endian, gltype, typesize, glformat, internal, base, w, hh, d, arr, faces, levels, kvbytes = h
assert endian == 0x04030201 and gltype == internal == base == 0x8C3A and glformat == 0x1907
kvsize = struct.unpack_from('<I', data, 64)[0]
kv = data[68:68 + kvsize]
key, value = kv[:-1].split(b'\0', 1)
assert key == b'sh' and kv[-1] == 0 and kvbytes == 4 + ((kvsize + 3) // 4) * 4
lines = value.decode().split('\n')
assert lines[-1] == '' and len(lines) == 10
coeffs = [[float(v) for v in line.split(' ')] for line in lines[:-1]]
assert all(len(c) == 3 for c in coeffs)
pos = 64 + kvbytes
sizes = []
for level in range(levels):
    size = struct.unpack_from('<I', data, pos)[0]
    sizes.append(size)
    pos += 4 + 6 * size
assert pos == len(data)
print(w, hh, d, arr, faces, levels, ','.join(map(str, sizes)), len(coeffs))
)";
    const std::string out = test::runPython(script, {}, {QString::fromStdString(writeTemp(dir, bake.ktx))});
    // Sizes are per face at 4 bytes a texel: 256 * 256 * 4 = 262,144, and a quarter of that for
    // each further level. The script has already checked that six faces of each level end exactly
    // at the end of the file.
    EXPECT_EQ(out, "256 256 0 0 6 5 262144,65536,16384,4096,1024 9\n");
}

TEST(ShowcaseIblBake, ConstantPictureGivesAmbientOnlyLighting) {
    const EquirectHdr picture = constantPicture(512, 256, 2.0f, 1.0f, 0.5f);
    const ShowcaseIblBake bake = bakeShowcaseIblFrom(picture);
    EXPECT_NEAR(bake.directional, 0.0, 1e-4);
    const double lum = 0.2126 * 2.0 + 0.7152 * 1.0 + 0.0722 * 0.5;
    // The bake scales the picture to an ambient luminance of 0.72. Here the luminance is 1.1765,
    // the scale about 0.612, and red 2.0 should come out near 1.224.
    const double scale = 0.72 / lum;
    // Every texel of every level is the colour times the scale, to the packing's precision.
    size_t at = 64 + wordAt(bake.ktx, 60);
    for (int level = 0; level < 5; ++level) {
        const uint32_t faceBytes = wordAt(bake.ktx, at);
        at += 4;
        // Looks at one texel in 97. The odd step does not divide the power-of-two widths, so the
        // samples wander over the columns instead of staying in a few.
        for (size_t i = 0; i < 6 * faceBytes; i += 4 * 97) {
            const auto c = unpackTexel(wordAt(bake.ktx, at + i));
            // The tolerance is one mantissa step: 1/64 for red and green, 1/32 for blue.
            ASSERT_NEAR(c[0], 2.0 * scale, 2.0 * scale / 64) << level;
            ASSERT_NEAR(c[1], 1.0 * scale, 1.0 * scale / 64) << level;
            ASSERT_NEAR(c[2], 0.5 * scale, 0.5 * scale / 32) << level;
        }
        at += 6 * faceBytes;
    }
    const auto sh = ibl::normalized(ibl::EnvPyramid::from(picture), 50.0).sh;
    EXPECT_NEAR(0.2126 * sh[0] + 0.7152 * sh[1] + 0.0722 * sh[2], 0.72, 1e-5);
    // The first three numbers are the constant term for red, green and blue. The other 24 describe
    // direction, and a uniform picture has none.
    for (int i = 3; i < 27; ++i) EXPECT_NEAR(sh[i], 0.0, 1e-3) << i;
}

TEST(ShowcaseIblBake, BlackPictureGivesZeroTexelsAndTheDefaultKey) {
    // Black has luminance 0, so there is nothing to scale to 0.72. The bake must still give finite
    // results: zero texels, a white key light from straight above and no directional strength.
    const ShowcaseIblBake bake = bakeShowcaseIblFrom(constantPicture(64, 32, 0, 0, 0));
    for (size_t i = firstTexelOffset(bake.ktx); i < bake.ktx.size(); i += 4) {
        // imageSize words sit between the levels; everything else is a texel.
        const uint32_t w = wordAt(bake.ktx, i);
        if (w != 0) {
            // The size of the first level lies before the starting offset, so just the four later
            // sizes can turn up in this walk.
            ASSERT_TRUE(w == 65536 || w == 16384 || w == 4096 || w == 1024) << i;
        }
    }
    EXPECT_EQ(bake.keyDirection, (std::array<double, 3>{0, 1, 0}));
    EXPECT_EQ(bake.keyColor, (std::array<double, 3>{1, 1, 1}));
    EXPECT_EQ(bake.directional, 0.0);
}

TEST(ShowcaseIblBake, SunIsClampedForLightingButSteersTheKeyLight) {
    // A warm sun towards +X (a quarter of the width, on the horizon) over a dim grey sky.
    const int w = 512, h = 256;
    EquirectHdr picture = constantPicture(w, h, 0.1f, 0.1f, 0.1f);
    // The 8 x 8 patch is 64 of 131,072 pixels, about 0.05 percent, so the 95th percentile is still
    // the sky's 0.1 and the clamp lies at 50 * 0.1 = 5. The sun's own luminance is about 2140.
    for (int y = h / 2 - 4; y < h / 2 + 4; ++y)
        for (int x = w / 4 - 4; x < w / 4 + 4; ++x) {
            float* p = picture.pixels.data() + (y * w + x) * 3;
            p[0] = 3000.0f, p[1] = 2000.0f, p[2] = 1000.0f;
        }
    const ShowcaseIblBake bake = bakeShowcaseIblFrom(picture);
    EXPECT_GT(bake.keyDirection[0], 0.95);
    EXPECT_GT(bake.keyColor[0], bake.keyColor[2]);
    EXPECT_GT(bake.directional, 1.0);

    // Limited to 50 times the 95th percentile before the cube is made.
    const EquirectHdr clamped = ibl::clampedHotPixels(picture, 50.0);
    const float* sun = clamped.pixel(w / 4, h / 2);
    EXPECT_NEAR(0.2126 * sun[0] + 0.7152 * sun[1] + 0.0722 * sun[2], 50 * 0.1, 1e-4);
    // A pixel below the limit must come through unchanged.
    EXPECT_FLOAT_EQ(clamped.pixel(0, 0)[0], 0.1f);

    // The sharp level's +X face is brightest at its centre, -X is not lit by the sun.
    const size_t face = 256 * 256 * 4;
    const size_t first = firstTexelOffset(bake.ktx);
    // Faces are stored +X first and -X second, so the second texel lies one face further on. Row
    // 128, column 128 is next to the centre of each.
    const auto plusX = unpackTexel(wordAt(bake.ktx, first + (128 * 256 + 128) * 4));
    const auto minusX = unpackTexel(wordAt(bake.ktx, first + face + (128 * 256 + 128) * 4));
    EXPECT_GT(plusX[0], 10 * minusX[0]);
}

TEST(ShowcaseIblBake, SkyFileIsOneLevelOf768WithZeroHarmonics) {
    EquirectHdr picture = constantPicture(256, 128, 0.5f, 0.5f, 0.5f);
    picture.pixels[0] = 100.0f;
    const auto raw = bakeShowcaseSkyFrom(picture, std::nullopt);
    // Six faces of 768 * 768 * 4 bytes make 14,155,776. The other 132 are the header (64), the
    // key-value length (4), 58 bytes of key and value padded to 60, and the level size (4).
    ASSERT_EQ(raw.size(), 14155908u);
    EXPECT_EQ(wordAt(raw, 36), 768u);
    EXPECT_EQ(wordAt(raw, 56), 1u);
    // The length word at 64 counts the data without its padding, so the string ends with the
    // value's closing NUL.
    std::string kv(raw.begin() + 68, raw.begin() + 68 + wordAt(raw, 64));
    std::string expected = std::string("sh") + '\0';
    for (int i = 0; i < 9; ++i) expected += "0 0 0\n";
    EXPECT_EQ(kv, expected + '\0');
    // Raw keeps the picture's scale; the normalised sky takes the IBL's factor.
    const auto texel = unpackTexel(wordAt(raw, firstTexelOffset(raw) + 384 * 768 * 4 + 384 * 4));
    EXPECT_NEAR(texel[1], 0.5, 0.5 / 64);
    const auto normal = bakeShowcaseSkyFrom(picture, SkyNormalisation{});
    // The scale is taken from the lighting's own normalisation, so that the background and the
    // light it casts keep the same brightness relative to each other.
    const double scale = ibl::normalized(ibl::EnvPyramid::from(picture), 50.0).scale;
    const auto scaled = unpackTexel(wordAt(normal, firstTexelOffset(normal) + 384 * 768 * 4 + 384 * 4));
    EXPECT_NEAR(scaled[1], 0.5 * scale, 0.5 * scale / 64);
}

TEST(ShowcaseIblBake, SameBytesGiveTheSameFileAndDecoderErrorsPassThrough) {
    std::vector<float> rgb;
    // A gradient over both axes: i % 64 is the column, and i / 64 is an integer division that
    // gives the row.
    for (int i = 0; i < 64 * 32; ++i) rgb.insert(rgb.end(), {i % 64 / 64.0f, i / 64 / 32.0f, 0.5f});
    const auto hdr = test::hdrFileFromFloats(64, 32, rgb);
    // Baking twice must give identical bytes, so nothing in the file may depend on timing or on
    // the order in which work finishes.
    EXPECT_EQ(bakeShowcaseIbl(hdr).ktx, bakeShowcaseIbl(hdr).ktx);
    const std::vector<uint8_t> junk = {'x', '\n'};
    // Callers can tell a bad file by its exception type, so neither bake may wrap or swallow what
    // the decoder throws.
    EXPECT_THROW(bakeShowcaseIbl(junk), HdrFormatException);
    EXPECT_THROW(bakeShowcaseSky(junk, std::nullopt), HdrFormatException);
}

}  // namespace
}  // namespace vd
