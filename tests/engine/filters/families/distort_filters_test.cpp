// The distort family and the map store: the offset table's encoding and fit, the banded pass
// against the program's picture and its two builds against each other, the wave generator
// against a few lines of Python, shear's curve, ZigZag's amplitude, the store's four decoded maps
// and its log line for a bad map, and a contact sheet of every distort kind on a photograph.
#include "../engine/filter_test_images.h"
#include "family_test_support.h"
#include "framework/canvas/fragment_program.h"
#include "framework/canvas/programs/builtin_fragment_programs.h"
#include "framework/logging/log_capture.h"
#include "engine/filters/blur/blur_shaders.h"
#include "engine/filters/distort/apply_distort.h"
#include "engine/filters/engine/filter_engine_support.h"
#include "framework/canvas/kernels/cpu_dispatch.h"
#include "engine/filters/distort/distort_filter_runs.h"
#include "engine/filters/distort/distort_rows.h"
#include "engine/filters/distort/distort_tables.h"
#include "engine/filters/maps/filter_map_store.h"
#include "engine/filters/model/filter_input.h"
#include "engine/filters/model/filter_run_bindings.h"
#include "engine/filters/model/filter_value.h"
#include "engine/filters/registry/filter_registry.h"
#include "support/keep_for_look.h"
#include "support/settle_task.h"

#include <QBuffer>
#include <QPainter>
#include <QProcess>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace vd {
namespace distort_test {

// The map store and the program registry are shared by the whole process. Emptying the store on
// both sides of a test keeps maps put by one test from being found by the next, which matters to
// the tests that expect a missing map or an exact list of decoded ones.
class DistortTest : public ::testing::Test {
  protected:
    void SetUp() override {
        registerBuiltInFragmentPrograms(FragmentProgramRegistry::shared());
        FilterMapStore::instance().resetForTesting();
    }
    void TearDown() override { FilterMapStore::instance().resetForTesting(); }
};

TEST(OffsetTable, EncodesAroundTheMiddleAndClamps) {
    int width = 0, height = 0;
    // The row offsets come first and the column offsets follow in the same run of texels: three
    // rows and two columns make a table 5 wide. Texels 0 to 2 are therefore rows, 3 and 4 columns.
    const QByteArray bytes = encodeOffsetTable({0, 1.5f, -40000}, {40000, -1}, &width, &height);
    EXPECT_EQ(width, 5);
    EXPECT_EQ(height, 1);
    const auto texel = [&](int i) {
        // A texel is four bytes. They are read as unsigned because plain char may be signed, which
        // would turn 128 into -128.
        const auto* p = reinterpret_cast<const unsigned char*>(bytes.constData()) + 4 * i;
        return std::array<int, 4>{p[0], p[1], p[2], p[3]};
    };
    // An offset is stored as 0x800000 plus 256 times its value, high byte first in red, green and
    // blue, with alpha held at 255. Zero is therefore 128, 0, 0.
    EXPECT_EQ(texel(0), (std::array<int, 4>{128, 0, 0, 255}));
    EXPECT_EQ(texel(1), (std::array<int, 4>{128, 1, 128, 255}));  // 0x800000 + 384
    // -40000 times 256 is -10240000, further below the middle than the 8388608 steps there are, so
    // it stops at 0. The 40000 in the next texel stops at 0xFFFFFF in the same way.
    EXPECT_EQ(texel(2), (std::array<int, 4>{0, 0, 0, 255}));
    EXPECT_EQ(texel(3), (std::array<int, 4>{255, 255, 255, 255}));
    // -1 is 0x800000 - 256 = 0x7FFF00, so the borrow runs through to the high byte.
    EXPECT_EQ(texel(4), (std::array<int, 4>{127, 255, 0, 255}));
    // Long tables wrap into rows of 8192 texels, the last row filled out with zero offsets.
    encodeOffsetTable(std::vector<float>(9000), std::vector<float>(100), &width, &height);
    // 9000 and 100 offsets make 9100 texels, 908 more than one row holds, hence a second row.
    EXPECT_EQ(width, 8192);
    EXPECT_EQ(height, 2);
    encodeOffsetTable({}, {}, &width, &height);
    // Even with no offsets the table has one texel, so an image made from it is never empty.
    EXPECT_EQ(width * height, 1);
}

TEST_F(DistortTest, AMismatchedTableFailsAndAnEmptyFrameCopies) {
    const QImage image = test::detailedImage(10, 10);
    // The frame is 4 wide and 5 high, so it needs 5 row offsets and 4 column offsets. The table
    // has 3 and 4, and the message gives rows before columns. Call and settle are both inside the
    // try, so the error may come from either.
    try {
        test::settle(applyDistort(image, DistortEdges::repeat, QRectF(2, 1, 4, 5),
                                  DistortOffsetTable{std::vector<float>(3), std::vector<float>(4)}));
        // FAIL leaves the test at once, and is reached when nothing was thrown.
        FAIL() << "no error";
    } catch (const std::invalid_argument& error) {
        EXPECT_STREQ(error.what(), "offset table is 3 rows x 4 columns, the frame is 5 x 4");
    }
    // The frame starts at 20, 20 in a picture of 10 x 10, so nothing of it is left to distort and
    // the result must equal the input exactly, with no rounding allowed.
    EXPECT_EQ(test::settle(applyDistort(image, DistortEdges::repeat, QRectF(20, 20, 5, 5), DistortTwirl{1})), image);
    // A fractional frame widens outwards before its rows and columns are counted.
    EXPECT_EQ(distortFrameFor(QRectF(1.5, 2.2, 3, 3.1), 10, 10), QRectF(1, 2, 4, 4));
}

TEST_F(DistortTest, ZeroOffsetsAndNoShearCurveLeaveThePicture) {
    const QImage image = test::detailedImage(16, 12);
    // The frame leaves two pixels free on each side. A table for it needs 8 row offsets and 12
    // column offsets.
    const QRectF frame(2, 2, 12, 8);
    const QImage still = test::settle(applyDistort(
        image, DistortEdges::wrap, frame, DistortOffsetTable{buildShearTable(12, {}, 8), std::vector<float>(12)}));
    // Zero offsets still go through the sampler, so a difference of one level is allowed for
    // rounding.
    EXPECT_LE(test::maxByteDifference(still, image), 1);
    // A whole-pixel shift of every row moves the frame's content sideways, wrapping at its edge.
    const QImage shifted = test::settle(applyDistort(
        image, DistortEdges::wrap, frame, DistortOffsetTable{std::vector<float>(8, 3.0f), std::vector<float>(12)}));
    // The frame covers columns 2 to 13. With an offset of 3, column 5 shows what was in column 2,
    // so nine columns move across unbroken.
    EXPECT_LE(test::maxByteDifference(shifted.copy(5, 2, 9, 8), image.copy(2, 2, 9, 8)), 1);
    // Column 2 would take its pixel from column -1, which wraps by the frame's width of 12 to
    // column 11. Wrapping goes by the frame and not by the picture, whose last column is 15.
    EXPECT_LE(test::maxByteDifference(shifted.copy(2, 2, 3, 8), image.copy(11, 2, 3, 8)), 1);
    // The two rows above the frame are not resampled, so they are compared exactly.
    EXPECT_EQ(shifted.copy(0, 0, 16, 2), image.copy(0, 0, 16, 2));
}

// The program's picture of a mapping, as the distort family drew every kind before its bands.
QImage programPicture(const QImage& image, DistortEdges edges, const QRectF& frame, const DistortMapping& mapping,
                      QPointF centre) {
    // The wrapper is one shared instance, and its program has to be ready before buildShader is
    // asked for a shader.
    DistortShader& wrapper = DistortShader::instance();
    test::settle(requireProgram(wrapper));
    // Both stay null unless the mapping is of the kind that uses them: get_if gives a null pointer
    // for the others, and buildShader takes the null images in their place.
    QImage table, map;
    if (const auto* offsets = std::get_if<DistortOffsetTable>(&mapping))
        table = buildOffsetTable(offsets->rowOffsets, offsets->columnOffsets);
    if (const auto* displace = std::get_if<DistortDisplace>(&mapping))
        map = displace->map.convertToFormat(QImage::Format_RGBA8888_Premultiplied);
    const std::optional<Shader> shader =
        wrapper.buildShader(centre, edges, frame, image, map, distortKindOf(mapping), distortParamsOf(mapping), table);
    // An ASSERT can't be used in a function that returns a value, so the missing shader is
    // recorded here and the line below returns a null image without dereferencing it.
    EXPECT_TRUE(shader);
    return shader ? test::settle(runPixelProgram(*shader, image.width(), image.height())) : QImage();
}

// The banded pass draws what the program draws, within a level, for every kind and style, both
// edges, a frame short of the picture on every side (an odd width, so a row's last lanes are
// partly outside it), centres off the frame's, between pixels and on a pixel's edge or centre
// (where a row's turns are mirrored, its far side partly so), places that land outside the
// frame, and a displacement map stretched or tiled, with transparent texels.
TEST_F(DistortTest, BandsDrawTheProgramsPicture) {
    const QImage image = test::detailedImage(67, 45);
    // The frame runs from 3 to 62 across and 2 to 42 down, leaving margins of 3, 5, 2 and 3 pixels
    // at left, right, top and bottom.
    const QRectF frame(3, 2, 59, 40);
    QImage map = test::detailedImage(13, 9);
    // One fully transparent texel and one of low alpha make the result depend on how the map's
    // colour and alpha are combined, which opaque texels would not show.
    map.setPixelColor(4, 4, Qt::transparent);
    map.setPixelColor(5, 4, QColor(255, 0, 0, 40));
    // The sizes must match the frame's height and width, or applyDistort throws.
    std::vector<float> rows(40), columns(59);
    // Each seventh row, from row 0, is pushed a further 30 pixels. That is about half the frame's
    // width, so many of its places fall outside the frame and the two edge modes give different
    // pictures.
    for (std::size_t i = 0; i < rows.size(); ++i) rows[i] = float(std::sin(double(i) * 0.7) * 9.3 + 30 * (i % 7 == 0));
    for (std::size_t i = 0; i < columns.size(); ++i) columns[i] = float(std::cos(double(i) * 0.4) * 5.7);
    const std::vector<std::pair<const char*, DistortMapping>> mappings = {
        {"twirl", DistortTwirl{3.5}},
        {"twirl back", DistortTwirl{-12}},
        {"pinch", DistortPinch{0.8}},
        {"pinch out", DistortPinch{-1}},
        {"spherize", DistortSpherize{1, SpherizeAxis::normal}},
        {"spherize in, across", DistortSpherize{-1, SpherizeAxis::horizontal}},
        {"spherize half, down", DistortSpherize{0.5, SpherizeAxis::vertical}},
        {"zigzag around", DistortZigZag{6, 5, ZigZagStyle::aroundCenter}},
        {"zigzag out", DistortZigZag{14, 3, ZigZagStyle::outFromCenter}},
        {"zigzag ponds", DistortZigZag{9, 10, ZigZagStyle::pondRipples}},
        {"polar", DistortPolar{PolarDirection::rectToPolar}},
        {"polar back", DistortPolar{PolarDirection::polarToRect}},
        {"table", DistortOffsetTable{rows, columns}},
        {"displace", DistortDisplace{map, 9.5, -14, DisplaceFit::stretch, 1}},
        {"displace tiled", DistortDisplace{map, -30, 6, DisplaceFit::tile, 1.5}},
    };
    // The frame's middle is 32.5, 22. The centre at x = 50 is 12 columns from the right side and
    // 47 from the left, so columns left of 38 have their mirror beyond the frame. At 30.3 the
    // centre lies between pixels and no column has an exact mirror.
    for (const auto& [name, mapping] : mappings)
        for (const QPointF centre : {QPointF(30.3, 24.25), QPointF(30.5, 24.25), QPointF(50, 20.5)})
            for (const DistortEdges edges : {DistortEdges::wrap, DistortEdges::repeat}) {
                // The x of the centre is enough to tell the three centres apart.
                SCOPED_TRACE(std::string(name) + (edges == DistortEdges::wrap ? ", wrapped" : ", repeated") +
                             ", centre " + std::to_string(centre.x()));
                const QImage drawn = test::settle(applyDistort(image, edges, frame, mapping, centre));
                // The program's picture is made afresh from the same arguments, so a difference
                // points to the bands or to the program, not to the input.
                EXPECT_LE(test::maxByteDifference(drawn, programPicture(image, edges, frame, mapping, centre)), 1);
                // The two rows above the frame must be the input's own bytes.
                EXPECT_EQ(drawn.copy(0, 0, 67, 2), image.copy(0, 0, 67, 2));
            }
    // A frame wider and taller than the runs of columns the bands are drawn in: each run's mirror
    // takes its turns from the right columns, with and without columns whose mirrors lie past the
    // frame.
    const QImage wide = test::detailedImage(300, 270);
    // The frame runs from 1 to 298 across and 1 to 269 down, so the centre 149.5, 135 is its exact
    // middle and each column's mirror is inside it. At 190 the columns left of 82 mirror past the
    // right side, and 150.2 has no exact mirrors.
    const QRectF wideFrame(1, 1, 297, 268);
    for (const DistortMapping& mapping : {DistortMapping(DistortTwirl{3.5}), DistortMapping(DistortSpherize{1}),
                                          DistortMapping(DistortZigZag{9, 10, ZigZagStyle::pondRipples})})
        for (const QPointF centre : {QPointF(149.5, 135), QPointF(190, 130.5), QPointF(150.2, 140)}) {
            // The kind is printed as its place among the variant's alternatives, since these
            // mappings carry no name.
            SCOPED_TRACE("wide, kind " + std::to_string(mapping.index()) + ", centre " + std::to_string(centre.x()));
            const QImage drawn = test::settle(applyDistort(wide, DistortEdges::repeat, wideFrame, mapping, centre));
            const QImage program = programPicture(wide, DistortEdges::repeat, wideFrame, mapping, centre);
            EXPECT_LE(test::maxByteDifference(drawn, program), 1);
        }
}

TEST(ShearCurve, HermiteThroughItsPoints) {
    const std::vector<CurvePoint> one = {{0.3, 0.2}};
    // One point has nothing to run between, so its offset holds along the whole curve.
    EXPECT_DOUBLE_EQ(shearOffsetAt(one, 0.9), 0.2);
    const std::vector<CurvePoint> three = {{0.2, -0.1}, {0.5, 0.3}, {0.8, 0.0}};
    // Before the first point and after the last the curve keeps that point's offset and does not
    // run on along its slope: 0.0 gives the -0.1 set at 0.2, and 1.0 gives the 0.0 set at 0.8.
    EXPECT_DOUBLE_EQ(shearOffsetAt(three, 0.0), -0.1);
    EXPECT_DOUBLE_EQ(shearOffsetAt(three, 1.0), 0.0);
    EXPECT_DOUBLE_EQ(shearOffsetAt(three, 0.5), 0.3);
    // Between the points at 0.2 and 0.5 a straight line would give about 0.17 here. The check asks
    // just for the sign, leaving the exact shape of the curve free.
    EXPECT_GT(shearOffsetAt(three, 0.4), 0.0);
    // The table holds pixels with the sign turned: an offset of 0.2 on a width of 100 becomes -20,
    // the same in all three rows.
    EXPECT_EQ(buildShearTable(100, one, 3), std::vector<float>(3, -20.0f));
}

TEST(WavePrng, EqualsTheReferenceGenerator) {
    // Python's integers don't overflow, so the script masks with 0xFFFFFFFF wherever 32-bit
    // arithmetic would wrap.
    const QString script = R"(
import sys
def mulberry32(seed):
    state = seed & 0xFFFFFFFF
    while True:
        state = (state + 0x6D2B79F5) & 0xFFFFFFFF
        t = state
        t = ((t ^ (t >> 15)) * (t | 1)) & 0xFFFFFFFF
        t = (t ^ ((t + (((t ^ (t >> 7)) * (t | 61)) & 0xFFFFFFFF)) & 0xFFFFFFFF)) & 0xFFFFFFFF
        yield (t ^ (t >> 14)) / 4294967296.0
for seed in (0, 1, 123456, 4294967295):
    g = mulberry32(seed)
    print(" ".join(repr(next(g)) for _ in range(6)))
)";
    QProcess python;
    python.start("/usr/bin/python3", {"-c", script});
    // This is also false when python3 can't be started, so the test stops here and not on empty
    // output.
    ASSERT_TRUE(python.waitForFinished(60000));
    const QStringList lines = QString::fromUtf8(python.readAllStandardOutput()).trimmed().split('\n');
    // A script that fails prints no numbers, and its empty output splits into a single line.
    // Stopping here keeps the loop from indexing past the end.
    ASSERT_EQ(lines.size(), 4);
    // The order has to match the tuple in the script, because output lines and seeds are paired by
    // index. The last is the largest 32-bit value.
    const std::uint32_t seeds[] = {0, 1, 123456, 4294967295u};
    for (int s = 0; s < 4; ++s) {
        WavePrng prng(seeds[s]);
        const QStringList expected = lines[s].split(' ');
        // repr prints enough digits for the text to turn back into the same double. The six draws
        // come from one generator in order, so this also tests how its state moves on.
        for (const QString& value : expected) EXPECT_DOUBLE_EQ(prng.next(), value.toDouble()) << seeds[s];
    }
}

TEST(WaveTable, RepeatsForASeedAndNeedsAGenerator) {
    const OffsetTables a = buildWaveTable(30, 5, 20, 7, WaveShape::sine, 35, 5, 1, 1, 120, 10);
    // The same arguments must give exactly the same floats, so no state may carry over from one
    // call to the next.
    EXPECT_EQ(a, buildWaveTable(30, 5, 20, 7, WaveShape::sine, 35, 5, 1, 1, 120, 10));
    // The fourth argument, the seed, is the one thing changed here, from 7 to 8.
    EXPECT_NE(a, buildWaveTable(30, 5, 20, 8, WaveShape::sine, 35, 5, 1, 1, 120, 10));
    // The column offsets continue the generator after the rows: the same axis twice differs.
    EXPECT_NE(std::vector<float>(a.first.begin(), a.first.begin() + 20),
              std::vector<float>(a.second.begin(), a.second.begin() + 20));
    // The second argument is 0 here. The row offsets must still be finite and no larger than 10
    // either way; a NaN would fail both halves of the check.
    const OffsetTables none = buildWaveTable(4, 0, 4, 1, WaveShape::square, 10, 10, 1, 1, 20, 20);
    for (float v : none.first) EXPECT_TRUE(std::isfinite(v) && std::abs(v) <= 10.0f);
}

// The AVX2 build of the row kernels draws the portable build's bytes, near the image's edges
// too, for every kind of geometry; the portable one is what a processor without AVX2 runs, which
// nothing else here does.
TEST(DistortRows, BothBuildsDrawTheSameBytes) {
    // On a processor without AVX2 the second build's instructions would crash the test, so it is
    // left out before any drawing.
    if (!kernels::useAvx2()) GTEST_SKIP() << "no AVX2 here";
    const QImage image = test::detailedImage(203, 150);
    // The sampler is given a bare pointer to the pixels, so the image has to outlive it and stay
    // unmodified during the loop.
    const FragmentSampler source{image.constBits(), image.width(), image.height(), image.bytesPerLine(),
                                 SamplerFilter::linear};
    // The column table is longer than the frame's 200 columns by the kernels' own padding. The
    // loop below fills the 200, and the padding stays at zero.
    std::vector<float> rows(148), columns(200 + distort_rows::kScratchPadding);
    for (std::size_t i = 0; i < rows.size(); ++i) rows[i] = float(std::sin(double(i) * 0.3) * 40);
    for (std::size_t i = 0; i < 200; ++i) columns[i] = float(std::cos(double(i) * 0.2) * 25.5);
    // A case is the kind, its two parameters p0 and p1, and the mode, in that order.
    const std::vector<std::tuple<distort_rows::Kind, float, float, int>> kinds = {
        {distort_rows::twirl, 9, 0, 0},        {distort_rows::pinch, -0.8f, 0, 0}, {distort_rows::spherize, 1, 0, 0},
        {distort_rows::spherize, -0.5f, 0, 1}, {distort_rows::zigzag, 30, 7, 2},   {distort_rows::zigzag, -20, 3, 0},
        {distort_rows::polar, 0, 0, 0},        {distort_rows::polar, 0, 0, 1},     {distort_rows::table, 0, 0, 0},
    };
    for (const auto& [kind, p0, p1, mode] : kinds)
        for (const float cx : {101.5f, 90.3f}) {
            SCOPED_TRACE("kind " + std::to_string(kind) + ", mode " + std::to_string(mode) + ", centre " +
                         std::to_string(cx));
            distort_rows::Geometry g;
            // Right and bottom are exclusive: 202 - 2 is the width of 200 and 149 - 1 the height
            // of 148. In a picture of 203 x 150 that leaves a margin of one or two pixels, so
            // sampling comes close to the image's edges.
            g.left = 2, g.top = 1, g.right = 202, g.bottom = 149;
            // The radius is half the shorter side, 148 / 2. These fields are filled by hand and
            // have to agree with the four sides above.
            g.width = 200, g.height = 148, g.radius = 74;
            // Wrapping is tied to mode 1, so one spherize and one polar case wrap and the other
            // seven don't. The centre 101.5 lies on a pixel's middle across, 90.3 between pixels.
            g.cx = cx, g.cy = 75.25f, g.wrap = mode == 1;
            g.p0 = p0, g.p1 = p1, g.mode = mode;
            // The geometry points into these vectors without owning them, so they must not be
            // resized or destroyed while it is in use.
            g.rowOffsets = rows.data();
            g.columnOffsets = columns.data();
            // Both buffers start as zeros, so bytes that neither build writes compare equal, while
            // a byte written by just one of them can show up.
            std::vector<std::uint8_t> portable(std::size_t(image.sizeInBytes())), avx2(portable.size());
            // The band runs from row 0 to row 150, the whole picture in one call. default_arch is
            // the instruction set this test is itself compiled for.
            distort_rows::drawBand<xsimd::default_arch>(kind, g, source, {0, 150, portable.data()});
            distort_rows::drawBandAvx2(kind, g, source, {0, 150, avx2.data()});
            // The bytes must match exactly, with none of the tolerance the comparison with the
            // program has.
            EXPECT_TRUE(portable == avx2);
        }
}

TEST(ZigZag, AmplitudeIsAShareOfTheShorterSide) {
    // ZigZag 100 on a content 500 units short at 2 pixels a unit.
    EXPECT_DOUBLE_EQ(zigzagAmplitude(100, 500 * 2), 400);
}

QByteArray pngOf(QColor colour) {
    QImage image(4, 4, QImage::Format_RGBA8888);
    image.fill(colour);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    // The buffer writes into bytes and has to be open before the image is saved to it. The same
    // colour gives the same bytes each time, which the store test relies on.
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes;
}

TEST_F(DistortTest, MapStoreKeepsFourDecodedAndLogsABadMap) {
    FilterMapStore& store = FilterMapStore::instance();
    std::vector<std::string> digests;
    // Five reds from 0 to 160 in steps of 40 give five different maps, one more than the store
    // keeps decoded.
    for (int i = 0; i < 5; ++i) digests.push_back(store.put(pngOf(QColor(i * 40, 0, 0))));
    // The digest follows from the bytes, so putting the same PNG again gives back the first digest
    // and not a new one.
    EXPECT_EQ(store.put(pngOf(QColor(0, 0, 0))), digests[0]);
    // Maps 0 to 3 fill the four places, in that order of use.
    for (int i = 0; i < 4; ++i) ASSERT_TRUE(test::settle(store.imageOf(digests[i])));
    ASSERT_TRUE(test::settle(store.imageOf(digests[0])));  // now the most recently used
    // The order of use is now 1, 2, 3, 0, so decoding the fifth map pushes out map 1.
    const std::optional<QImage> fifth = test::settle(store.imageOf(digests[4]));
    ASSERT_TRUE(fifth);
    EXPECT_EQ(fifth->pixelColor(1, 1), QColor(160, 0, 0));
    // The list runs from the least to the most recently used. Without the second request for map 0
    // it would have been the one to go.
    EXPECT_EQ(store.decodedDigests(), (std::vector<std::string>{digests[2], digests[3], digests[0], digests[4]}));
    store.clearDecoded();
    EXPECT_TRUE(store.decodedDigests().empty());
    // Map 1 lost its decoded image twice over, by being pushed out and by the clearing, yet its
    // PNG bytes are still held and can be decoded again.
    EXPECT_TRUE(store.holds(digests[1]));

    // The capture has to exist before the decode that is expected to log.
    LogCapture log;
    // put takes any bytes and gives a digest without an error. That they are no picture shows when
    // the image is asked for, as an empty result and a log line.
    const std::string bad = store.put(QByteArray("not a picture"));
    EXPECT_FALSE(test::settle(store.imageOf(bad)));
    EXPECT_TRUE(log.contains("FilterMapStore: map " + bad + " did not decode - ")) << log.lines().size();
    // A digest that was never put also gives an empty result, not an exception.
    EXPECT_FALSE(test::settle(store.imageOf(std::string(40, 'a'))));
}

// What no open document names goes, its bytes and its decoded map, even one whose decode is
// under way; what one names stays.
TEST_F(DistortTest, MapStoreKeepsOnlyTheMapsNamed) {
    FilterMapStore& store = FilterMapStore::instance();
    const std::string named = store.put(pngOf(QColor(10, 0, 0)));
    const std::string decoded = store.put(pngOf(QColor(20, 0, 0)));
    const std::string decoding = store.put(pngOf(QColor(30, 0, 0)));
    ASSERT_TRUE(test::settle(store.imageOf(named)));
    ASSERT_TRUE(test::settle(store.imageOf(decoded)));
    // This decode is asked for but not waited on, so keepOnly is called before its result has been
    // collected.
    Task<std::optional<QImage>> underWay = store.imageOf(decoding);
    store.keepOnly({named});
    // Whoever asked before the map was dropped still gets the picture, although the store no
    // longer has the bytes.
    EXPECT_TRUE(test::settle(underWay));
    EXPECT_TRUE(store.holds(named));
    EXPECT_FALSE(store.holds(decoded));
    EXPECT_FALSE(store.bytesOf(decoding));
    // The decode finishing late must not put its map back on the list after keepOnly has dropped
    // it.
    EXPECT_EQ(store.decodedDigests(), std::vector<std::string>{named});
    // With the bytes gone there is nothing left to decode, so a dropped map is not brought back by
    // asking for it.
    EXPECT_FALSE(test::settle(store.imageOf(decoded)));
}

FilterValues valuesFor(const std::string& id, std::initializer_list<std::pair<const char*, FilterValue>> changes) {
    // The id must be registered, since the spec is dereferenced unchecked. Keys not in the list
    // keep their default.
    FilterValues values = filterSpecById(id)->defaults();
    for (const auto& [key, value] : changes) values = values.withValue(key, value);
    return values;
}

TEST_F(DistortTest, DisplaceWithoutItsMapRefusesAndWithNoneCopies) {
    bindDistortFilterRuns();
    FilterInput input;
    input.image = test::detailedImage(12, 12);
    input.sourceRect = input.frame = input.visibleRect = QRectF(0, 0, 12, 12);
    const FilterRun run = FilterRunBindings::find("displace");
    // The defaults name no map, which counts as nothing to do: the input comes back unchanged.
    EXPECT_EQ(test::settle(run(input, valuesFor("displace", {}), FilterRunContext::never())), input.image);
    try {
        // Here a map is named, but SetUp emptied the store and nothing was put since. The run must
        // refuse with a message and not return a copy, as that would hide the loss.
        test::settle(run(input, valuesFor("displace", {{"map", ImageRefValue{std::string(40, 'b')}}}),
                         FilterRunContext::never()));
        FAIL() << "no refusal";
    } catch (const FilterRefusal& refusal) {
        EXPECT_EQ(refusal.message(), "The displacement map is missing");
    }
}

// Every distort kind through its run binding on a photograph with transparent margins, kept as a
// contact sheet where VD_KEEP_RENDER asks.
TEST_F(DistortTest, EveryDistortKindDrawsThePhotograph) {
    const QImage photo = test::wizardPhoto();
    if (photo.isNull()) GTEST_SKIP() << "ImageMagick is not installed";
    QImage source = test::flat(photo.width() + 20, photo.height() + 20, Qt::transparent);
    // The painter is a temporary that is destroyed at the end of this statement, which ends the
    // painting before source is read or copied.
    QPainter(&source).drawImage(10, 10, photo);
    bindDistortFilterRuns();
    // The store must hold the map before the runs are listed, because the displace entry refers to
    // it by the digest returned here.
    const std::string map = FilterMapStore::instance().put([] {
        QImage ramp(64, 64, QImage::Format_RGBA8888);
        for (int y = 0; y < 64; ++y)
            for (int x = 0; x < 64; ++x) ramp.setPixelColor(x, y, QColor(x * 4, y * 4, 0));
        QByteArray bytes;
        QBuffer buffer(&bytes);
        buffer.open(QIODevice::WriteOnly);
        ramp.save(&buffer, "PNG");
        return bytes;
    }());
    FilterInput input;
    input.image = source;
    // The image starts at -10, -10, so its pixel 10, 10 is the origin and the frame, 20 smaller
    // each way, covers just the photograph without its margins.
    input.sourceRect = QRectF(-10, -10, source.width(), source.height());
    input.frame = input.visibleRect = QRectF(0, 0, source.width() - 20, source.height() - 20);
    // Kinds that can go two ways appear twice, such as pinch at 80 and at -80, so the sheet shows
    // both.
    const std::vector<std::pair<std::string, FilterValues>> runs = {
        {"twirl", valuesFor("twirl", {{"angle", NumberValue{200}}})},
        {"pinch", valuesFor("pinch", {{"amount", NumberValue{80}}})},
        {"pinch", valuesFor("pinch", {{"amount", NumberValue{-80}}})},
        {"spherize", valuesFor("spherize", {})},
        {"spherize", valuesFor("spherize", {{"amount", NumberValue{-100}}, {"mode", ChoiceValue{"horizontal"}}})},
        {"zigzag", valuesFor("zigzag", {})},
        {"zigzag", valuesFor("zigzag", {{"style", ChoiceValue{"around_center"}}, {"amount", NumberValue{40}}})},
        {"polar_coordinates", valuesFor("polar_coordinates", {})},
        {"polar_coordinates", valuesFor("polar_coordinates", {{"mode", ChoiceValue{"polar_to_rect"}}})},
        {"shear", valuesFor("shear", {{"curve", CurveValue{{{0, 0.1}, {0.5, -0.1}, {1, 0.1}}}}})},
        {"wave", valuesFor("wave", {})},
        {"ripple", valuesFor("ripple", {{"amount", NumberValue{400}}})},
        {"displace", valuesFor("displace", {{"map", ImageRefValue{map}},
                                            {"horizontal_scale", NumberValue{20}},
                                            {"vertical_scale", NumberValue{20}}})},
    };
    std::vector<std::pair<std::string, QImage>> samples{{"original", source}};
    for (const auto& [id, values] : runs) {
        SCOPED_TRACE(id);
        const QImage out = test::settle(FilterRunBindings::find(id)(input, values, FilterRunContext::never()));
        EXPECT_EQ(out.size(), source.size());
        // The size is checked first, because images of different sizes are unequal and would pass
        // this check by themselves.
        EXPECT_NE(out, source);
        // Pixel 3, 3 is inside the 10-pixel margin, so a distortion that draws beyond its frame
        // there is caught. All four channels must be zero, not just alpha.
        EXPECT_EQ(test::rgbaAt(out, 3, 3), 0u);  // the margin outside the content stays empty
        samples.emplace_back(id, out);
    }
    test::keepForLook(test::contactSheet(samples, 5, true), "distort_filters");
}

}  // namespace distort_test
}  // namespace vd
