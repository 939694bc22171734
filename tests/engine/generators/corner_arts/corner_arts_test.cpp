// The twelve corner arts: their registration, frozen seeds, the measures and clamps that decide
// what they draw, placement in a corner, empty ramps, and equal pixels in two processes.
#include "engine/generators/corner_art/arts/award_badge_art.h"
#include "engine/generators/corner_art/arts/corner_art_installs.h"
#include "engine/generators/corner_art/arts/corner_blob_art.h"
#include "engine/generators/corner_art/arts/dot_field_art.h"
#include "engine/generators/corner_art/arts/flame_art.h"
#include "engine/generators/corner_art/arts/picture_frame_art.h"
#include "engine/generators/corner_art/arts/ripples_art.h"
#include "engine/generators/corner_art/arts/signature_art.h"
#include "engine/generators/corner_art/arts/soft_glow_art.h"
#include "engine/generators/corner_art/arts/speckles_art.h"
#include "engine/generators/corner_art/arts/swoosh_art.h"
#include "engine/generators/corner_art/arts/tree_art.h"
#include "engine/generators/corner_art/corner_art_catalog.h"
#include "engine/generators/registry/generator_installs.h"
#include "layers/generator/generator_bakers.h"
#include "layers/generator/generator_recipe.h"
#include "support/settle_task.h"
#include "support/test_paths.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QProcess>
#include <QPainter>
#include <QTemporaryDir>
#include <QTransform>

#include <cmath>
#include <stdexcept>

namespace vd {
namespace {

using test::settle;

// Holds the expected registration order, and the tests that cover every art loop over it. Most
// tests follow one of two routes: they bake an art through a recipe and compare pixels, or parse
// its settings with the art's own schema and query the static function that works out its
// measures. Both routes install the arts on first use, so a test can run alone. The stability
// tests depend on that, because one of them starts this program again with a filter that picks a
// single test.
const std::vector<std::string> kTokens{"cornerBlob", "ripplesArt",   "dotFieldArt", "swoosh",
                                       "softGlow",   "signature",    "speckles",    "awardBadge",
                                       "wave",       "flame",        "pictureFrame", "tree"};
// Colours are ARGB numbers in decimal, as recipes store them: 4294934323 is 0xFFFF7F33. They are
// beyond the range of a 32-bit int, hence the LL suffix.
const Json kThreeColours = {{"ramp", {4294934323LL, 4281558783LL, 4294954240LL}}, {"accentLine", 4278190080LL}};

void installOnce() {
    // A static local runs its initialiser once in the process, however many tests call this and in
    // whatever order.
    static const bool done = [] {
        installCornerArts();
        installGenerators();
        return true;
    }();
    static_cast<void>(done);
}

// Goes through the recipe JSON rather than calling an art directly, so parsing, defaults and
// placement are part of what is tested. Unless a style is given, the three colours above apply.
QImage bake(const std::string& token, Json art, int64_t seed, QSize size, Json style = kThreeColours) {
    installOnce();
    const Json json = {{"family", "art"}, {"token", token}, {"seed", seed}, {"art", std::move(art)},
                       {"style", std::move(style)}};
    return settle(GeneratorBakers::bake(GeneratorRecipe::fromJson(json), {size.width(), size.height()}));
}

ParamValues artOf(const std::string& token, const Json& json) {
    installOnce();
    // The result of find is used without a null check, so the token has to be a registered one.
    return CornerArtCatalog::find(token)->schema()->fromJson(json);
}

// Looks at alpha alone: an image painted in opaque black is not blank. It stops at the first pixel
// that shows.
bool blank(const QImage& image) {
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (image.pixelColor(x, y).alpha() != 0) return false;
    return true;
}

// The mean difference of one channel between two images of one size: anti-aliasing of mirrored
// edges is not bit-symmetric, so a few edge pixels may differ while the shapes agree.
double meanDifference(const QImage& a, const QImage& b) {
    // Both images are brought to one byte layout so that the bytes can be compared in order. The
    // loops run over the first image's size, so the second must be just as large.
    const QImage x = a.convertToFormat(QImage::Format_RGBA8888_Premultiplied),
                 y = b.convertToFormat(QImage::Format_RGBA8888_Premultiplied);
    double total = 0;
    for (int row = 0; row < x.height(); ++row)
        for (int i = 0; i < x.width() * 4; ++i) total += std::abs(int(x.constScanLine(row)[i]) - int(y.constScanLine(row)[i]));
    // Averaged over every channel of every pixel, the result is on a scale of 0 to 255.
    return total / (double(x.width()) * x.height() * 4);
}

TEST(CornerArts, AllTwelveAreRegisteredInTheirOrderAndBakeThroughRecipes) {
    installOnce();
    std::vector<std::string> tokens;
    for (const auto& [token, defaults] : CornerArtCatalog::defaultsByToken()) {
        tokens.push_back(token);
        // Defaults must serialise to an empty object, or recipes with untouched settings would
        // carry extra fields.
        EXPECT_EQ(defaults.toJson(), Json::object()) << token;
    }
    EXPECT_EQ(tokens, kTokens);
    for (const std::string& token : kTokens) EXPECT_FALSE(blank(bake(token, Json::object(), 5, {64, 48}))) << token;
}

TEST(CornerArts, SeedZeroPaintsAsEachArtsOwnSeed) {
    // Seed 0 stands for a fixed seed belonging to the art. Changing one of these numbers changes
    // what a recipe with seed 0 paints. The blob's 0x9E3779B9 and the wave's 2654435769 are the
    // same number.
    const std::pair<const char*, int64_t> cases[] = {
        {"flame", 6232638},        {"pictureFrame", 62627},    {"tree", 32485},     {"wave", 2654435769LL},
        {"cornerBlob", 0x9E3779B9}, {"signature", 0xABCDEF}, {"speckles", 0x55AA55}, {"swoosh", 0x1234567}};
    for (const auto& [token, substitute] : cases) {
        const QImage zero = bake(token, Json::object(), 0, {96, 80});
        EXPECT_EQ(zero, bake(token, Json::object(), substitute, {96, 80})) << token;
        // Shows that the seed matters at all; an art that ignored it would pass the check above
        // with any substitute.
        EXPECT_NE(zero, bake(token, Json::object(), 1, {96, 80})) << token;
    }
}

TEST(CornerArts, UnseededArtsIgnoreTheSeed) {
    for (const char* token : {"awardBadge", "dotFieldArt", "ripplesArt", "softGlow"})
        EXPECT_EQ(bake(token, Json::object(), 1, {80, 80}), bake(token, Json::object(), 987654, {80, 80})) << token;
    // The picture frame uses its seed in the default style, as the test above shows, but not when
    // it draws beads.
    EXPECT_EQ(bake("pictureFrame", {{"style", "beads"}}, 1, {80, 80}), bake("pictureFrame", {{"style", "beads"}}, 9, {80, 80}));
}

TEST(CornerArts, AwardBadgeCentreAndBranchTips) {
    const AwardBadgeArt::Layout corner = AwardBadgeArt::layout(artOf("awardBadge", Json::object()), {1000, 1000});
    EXPECT_NEAR(corner.centre.x(), 409.5, 1e-9);
    EXPECT_NEAR(corner.centre.y(), 409.5, 1e-9);
    EXPECT_NEAR(corner.branchTip, 163.008, 1e-9);
    const AwardBadgeArt::Layout centred = AwardBadgeArt::layout(artOf("awardBadge", {{"anchor", "center"}}), {300, 200});
    // The centre anchor puts the medallion in the middle of the canvas, 300 / 2 and 200 / 2,
    // instead of at the offset used for a corner.
    EXPECT_EQ(centred.centre, QPointF(150, 100));
}

// Layers from the bottom: ribbons, medallion, accent ring, left branch, right branch. Each
// probe lies where only the named layers overlap, so the top one's colour shows.
TEST(CornerArts, AwardBadgeLayersItsParts) {
    // The ramp is opaque red, green and blue, and the accent is white, so a colour read at a probe
    // tells which part is on top.
    const Json style = {{"ramp", {4294901760LL, 4278255360LL, 4278190335LL}}, {"accentLine", 4294967295LL}};
    const QImage image = bake("awardBadge", {{"anchor", "center"}}, 0, {1000, 1000}, style);
    // Drops the alpha byte so that the expected values are plain RGB.
    const auto rgb = [&](int x, int y) { return image.pixelColor(x, y).rgb() & 0xFFFFFF; };
    EXPECT_EQ(rgb(500, 500), 0x00FF00u);           // medallion centre
    // 0.78 × 170 is 132.6, so the pixel 133 to the right of the centre lies on the ring.
    EXPECT_EQ(rgb(500 + 133, 500), 0xFFFFFFu);     // accent ring at 0.78 × 170
    EXPECT_EQ(rgb(500 + 45, 500 + 93 + 150), 0x0000FFu);  // ribbon below the medallion
    const QImage noRibbons = bake("awardBadge", {{"anchor", "center"}, {"showRibbons", false}}, 0, {1000, 1000}, style);
    // The same point as the ribbon probe above. It turns transparent without ribbons, so nothing
    // else had painted the blue there.
    EXPECT_EQ(noRibbons.pixelColor(545, 743).alpha(), 0);
}

TEST(CornerArts, DotFieldGridAndFade) {
    // The default spacing on a canvas of 1000 gives a step of 25, and the fade ends at 780 from
    // the corner.
    const DotFieldArt::Layout field = DotFieldArt::layout(artOf("dotFieldArt", Json::object()), {1000, 1000});
    EXPECT_EQ(field.step, 25);
    EXPECT_EQ(field.radius, 4);
    EXPECT_NEAR(field.fade, 780, 1e-9);
    double lowest = 1e9, highest = 0;
    for (const DotFieldArt::Dot& dot : field.dots) {
        lowest = std::min({lowest, dot.grid.x(), dot.grid.y()});
        highest = std::max({highest, dot.grid.x(), dot.grid.y()});
        // A dot is kept only inside the fade radius and while its strength is at least 0.03, so
        // dots too faint to see cost no drawing.
        EXPECT_LT(std::hypot(dot.grid.x(), dot.grid.y()), 780);
        EXPECT_GE(dot.strength, 0.03);
    }
    EXPECT_EQ(lowest, 25);
    // This is column 27 of the 25-unit grid. A dot at (25, 700) would be about 700.4 from the
    // corner and still inside the radius of 780, so distance alone does not end the grid.
    EXPECT_EQ(highest, 675);
    EXPECT_TRUE(DotFieldArt::layout(artOf("dotFieldArt", {{"reach", 0}}), {1000, 1000}).dots.empty());
    // Waviness moves a dot's centre away from its grid point; at zero the two coincide.
    for (const auto& dot : DotFieldArt::layout(artOf("dotFieldArt", {{"waviness", 0}}), {400, 400}).dots)
        EXPECT_EQ(dot.centre, dot.grid);
    // A spacing far below a pixel is widened until the grid holds at most 40,000 dots.
    for (const QSizeF size : {QSizeF(4096, 4096), QSizeF(16384, 64)}) {
        // The tiny spacing and huge reach would ask for an immense grid. The square and the long
        // strip show that the cap follows the number of dots and not one side, and the lower bound
        // shows that the spacing is widened no more than about needed.
        const DotFieldArt::Layout fine =
            DotFieldArt::layout(artOf("dotFieldArt", {{"spacing", 1e-9}, {"reach", 1e9}}), size);
        EXPECT_LE(fine.dots.size(), 40000u) << size.width();
        EXPECT_GT(fine.dots.size(), 30000u) << size.width();
    }
}

TEST(CornerArts, RipplesStopWhereTheyFade) {
    std::vector<double> radii;
    for (const auto& ring : RipplesArt::rings(artOf("ripplesArt", Json::object()), {1000, 1000}))
        radii.push_back(ring.radius);
    // Rings start at 180 and grow by 90. The list ends where the fade does, so its length follows
    // from the radius as well as from the requested count.
    EXPECT_EQ(radii, (std::vector<double>{180, 270, 360, 450, 540, 630, 720, 810}));
    const auto full = RipplesArt::rings(artOf("ripplesArt", {{"fullCircle", true}, {"ringCount", 10}}), {1000, 1000});
    // Ten rings are asked for, but full circles fade out sooner: the sixth, at 180 + 5 × 90 = 540,
    // is the last.
    ASSERT_EQ(full.size(), 6u);
    EXPECT_EQ(full.back().radius, 540);
    const auto huge = RipplesArt::rings(artOf("ripplesArt", {{"ringCount", 2000000000}}), {1000, 1000});
    // The fade has to end the list here, because the requested count would never finish. The
    // eleventh ring is at 180 + 10 × 90 = 1080, and a twelfth would be at 1170.
    EXPECT_EQ(huge.size(), 11u);  // 180 … 1080, the last before 1100
}

TEST(CornerArts, SoftGlowOvalAndSigma) {
    const SoftGlowArt::Glow glow = SoftGlowArt::glow(artOf("softGlow", Json::object()), {1000, 1000});
    EXPECT_NEAR(glow.oval.width(), 672, 1e-9);
    EXPECT_NEAR(glow.oval.height(), 546, 1e-9);
    // For a corner anchor the oval is centred on the corner itself, so only a quarter of it falls
    // on the canvas.
    EXPECT_EQ(glow.oval.center(), QPointF(0, 0));
    EXPECT_NEAR(glow.sigma, 214.2, 1e-9);
    EXPECT_EQ(SoftGlowArt::glow(artOf("softGlow", {{"anchor", "center"}}), {1000, 1000}).oval.center(), QPointF(500, 500));
    // Zero softness still leaves a blur of 0.5, so sigma does not reach zero.
    EXPECT_EQ(SoftGlowArt::glow(artOf("softGlow", {{"softness", 0}}), {1000, 1000}).sigma, 0.5);
}

TEST(CornerArts, CountsAndPointsClampAsStored) {
    // Out-of-range settings are clamped when they are used: speckles to 1 to 500, blob layers to
    // at most 4, and frame repeats to 4 to 2000.
    EXPECT_EQ(SpecklesArt::speckleCount(artOf("speckles", {{"count", 0}})), 1);
    EXPECT_EQ(SpecklesArt::speckleCount(artOf("speckles", {{"count", 900}})), 500);
    EXPECT_EQ(CornerBlobArt::blobCount(artOf("cornerBlob", {{"layerCount", 7}})), 4);
    const std::vector<QPointF> stroke = SignatureArt::strokePoints(artOf("signature", {{"complexity", 2}}), {400, 100}, 3);
    // A complexity of 2 is below what a stroke needs, and four points come back.
    ASSERT_EQ(stroke.size(), 4u);
    // The stroke runs from 8 to 92 percent of the width, 32 to 368 of 400, and its heights stay
    // between 20 and 80 percent.
    EXPECT_DOUBLE_EQ(stroke.front().x(), 32);
    EXPECT_DOUBLE_EQ(stroke.back().x(), 368);
    for (const QPointF& p : stroke) EXPECT_TRUE(p.y() >= 20 && p.y() < 80);
    EXPECT_EQ(PictureFrameArt::repeatCount(artOf("pictureFrame", {{"repeats", 3}})), 4);
    EXPECT_EQ(PictureFrameArt::repeatCount(artOf("pictureFrame", {{"repeats", 1000000000}})), 2000);
}

TEST(CornerArts, SwooshTakesRampColoursInTurnAndFades) {
    // In order: the ramp, the opacity and no accent line.
    ArtStyle style{{0xFF0000FF, 0xFF00FF00, 0xFFFF0000}, 1.0, std::nullopt};
    // With five strokes and three colours the ramp starts again at the fourth.
    const std::vector<uint32_t> colours = SwooshArt::strokeColors(artOf("swoosh", {{"lineCount", 5}}), style);
    ASSERT_EQ(colours.size(), 5u);
    const uint32_t expected[] = {0xFF0000FF, 0xFF00FF00, 0xFFFF0000, 0xFF0000FF, 0xFF00FF00};
    for (size_t i = 0; i < 5; ++i) EXPECT_EQ(colours[i] & 0xFFFFFF, expected[i] & 0xFFFFFF) << i;
    EXPECT_EQ(colours[0] >> 24, 255u);
    // The last stroke has faded by 4 / 8, so its alpha is 127.5, rounded to 128.
    EXPECT_EQ(colours[4] >> 24, uint32_t(std::lround(255 * (1 - 4 / 8.0))));
}

TEST(CornerArts, TreeLevelsAndLeaves) {
    const struct {
        Json art;
        int levels;
        // Each row changes one setting and leaves the rest at their defaults of 6 levels and 8
        // leaves per twig. Levels are clamped to 2 to 8, and both the bare shape and a leaf amount
        // of 0 remove the leaves.
        int leaves;
    } cases[] = {{{{"levels", 1}}, 2, 8},   {{{"levels", 20}}, 8, 8},     {{{"leafAmount", 1}}, 6, 11},
                 {{{"leafAmount", 0.5}}, 6, 7}, {{{"shape", "bare"}}, 6, 0}, {{{"leafAmount", 0}}, 6, 0}};
    for (const auto& c : cases) {
        const TreeArt::Growth g = TreeArt::growth(artOf("tree", c.art), 0);
        EXPECT_EQ(g.levels, c.levels) << c.art.dump();
        EXPECT_EQ(g.leavesPerTwig, c.leaves) << c.art.dump();
    }
    const TreeArt::Growth conifer = TreeArt::growth(artOf("tree", {{"shape", "conical"}, {"levels", 3}}), 4);
    // A conifer's counts follow from its levels: one trunk and 16 branches make 17, and five twigs
    // for each branch plus one at the top make 81.
    EXPECT_EQ(conifer.branches, 1u + 8 * 2);
    EXPECT_EQ(conifer.twigs, 8u * 2 * 5 + 1);
    const TreeArt::Growth eight = TreeArt::growth(artOf("tree", {{"levels", 8}}), 4);
    // An upper bound, since the seed varies the growth: 3280 is 1 + 3 + 9 and so on up to 2187,
    // the total for three-way forking through eight levels.
    EXPECT_LE(eight.branches, 3280u);
    EXPECT_LE(eight.twigs, 2916u);
}

TEST(CornerArts, FlameCandleMakesOneTonguePerPoint) {
    // Nine numbers make four points, and the candle style puts one tongue on each. The requested
    // count therefore has no effect in the loop below.
    const Json path = {0.1, 0.5, 0.3, 0.6, 0.5, 0.5, 0.9, 0.7, 0.2};  // the odd last number is left out
    for (const int count : {1, 12, 500}) {
        const auto tongues = FlameArt::tongues(artOf("flame", {{"style", "candle"}, {"count", count}, {"pathXY", path}}),
                                               {200, 100}, 1);
        ASSERT_EQ(tongues.size(), 4u);
        // The y axis points down, so an angle of -π/2 means straight up.
        EXPECT_NEAR(tongues.front().angle, -M_PI / 2, 1e-12);
    }
    // Outside the candle style the count does apply, clamped to 1 to 200.
    EXPECT_EQ(FlameArt::tongues(artOf("flame", {{"count", 0}}), {200, 100}, 1).size(), 1u);
    EXPECT_EQ(FlameArt::tongues(artOf("flame", {{"count", 900}}), {200, 100}, 1).size(), 200u);
    // One point cannot form a path, so a path of four points is used instead.
    EXPECT_EQ(FlameArt::pointsIn(artOf("flame", {{"pathXY", {0.5, 0.5}}}), {100, 100}).size(), 4u);
    // Two points in the same place do form a path, but one without length, and it carries no
    // tongues.
    EXPECT_TRUE(FlameArt::tongues(artOf("flame", {{"pathXY", {0.5, 0.5, 0.5, 0.5}}}), {100, 100}, 1).empty());
}

TEST(CornerArts, PictureFrameWithHugeRepeatsPaintsCapped) {
    QElapsedTimer timer;
    timer.start();
    const QImage image = bake("pictureFrame", {{"repeats", 1000000000}}, 0, {256, 256});
    EXPECT_FALSE(blank(image));
    // The limit is generous so that a slow machine passes. It is there to catch a loop that
    // follows the requested billion repeats instead of the cap.
    EXPECT_LT(timer.elapsed(), 60000);
}

TEST(CornerArts, BottomRightIsTopLeftTurnedAboutTheCentre) {
    for (const char* token : {"cornerBlob", "ripplesArt", "dotFieldArt", "swoosh", "softGlow", "signature", "speckles",
                              "awardBadge"}) {
        const QImage topLeft = bake(token, {{"anchor", "topLeft"}}, 7, {200, 100});
        const QImage bottomRight = bake(token, {{"anchor", "bottomRight"}}, 7, {200, 100});
        // Allows for the differing edge pixels; half a step out of 255 is far less than a
        // misplaced shape would cause.
        EXPECT_LT(meanDifference(bottomRight, topLeft.transformed(QTransform().rotate(180))), 0.5) << token;
        // The unturned images must differ clearly, otherwise an art that ignored its anchor and
        // looked the same both ways would pass.
        EXPECT_GT(meanDifference(bottomRight, topLeft), 1.0) << token;
    }
}

TEST(CornerArts, AnchorsAreKeptButNotAppliedWhereThePathOrEdgePlacesTheArt) {
    for (const char* token : {"flame", "pictureFrame", "tree", "wave"}) {
        EXPECT_EQ(bake(token, {{"anchor", "bottomRight"}}, 3, {90, 70}), bake(token, {{"anchor", "topLeft"}}, 3, {90, 70}))
            << token;
        // The anchor survives in the stored settings although painting ignores it, so reading and
        // writing a recipe does not lose it.
        EXPECT_EQ(artOf(token, {{"anchor", "bottomRight"}}).toJson(), Json({{"anchor", "bottomRight"}}));
    }
}

TEST(CornerArts, AnEmptyRampFailsTheBakeExceptTheBadgeWhichDrawsNothing) {
    const Json empty = {{"ramp", Json::array()}};
    for (const std::string& token : kTokens) {
        // The badge skips the parts it has no colour for and ends up blank, while the other arts
        // throw.
        if (token == "awardBadge") {
            EXPECT_TRUE(blank(bake(token, Json::object(), 1, {40, 40}, empty)));
            continue;
        }
        EXPECT_THROW(bake(token, Json::object(), 1, {40, 40}, empty), std::runtime_error) << token;
    }
}

// A contact sheet for a person to look at: a row per art, and across it the five anchors, each
// with three seeds, in a warm and a cool ramp, over a dark tile.
TEST(CornerArtContactSheet, EveryArtInEachAnchorWithThreeSeedsAndTwoRamps) {
    const Json ramps[] = {kThreeColours, {{"ramp", {4282434815LL, 4280221439LL, 4289396735LL, 4294967295LL}}}};
    const char* anchors[] = {"topLeft", "topRight", "bottomLeft", "bottomRight", "center"};
    const int64_t seeds[] = {0, 11, 4242};
    // Five anchors, three seeds and two ramps make 30 columns. With gaps the sheet is 30 × 99 + 3
    // = 2973 wide and 12 × 99 + 3 = 1191 high.
    const int tile = 96, gap = 3, columns = 5 * 3 * 2;
    QImage sheet(columns * (tile + gap) + gap, int(kTokens.size()) * (tile + gap) + gap, QImage::Format_RGBA8888);
    sheet.fill(QColor(200, 200, 204));
    QPainter painter(&sheet);
    for (size_t row = 0; row < kTokens.size(); ++row) {
        int column = 0;
        for (const Json& ramp : ramps)
            for (const char* anchor : anchors)
                for (const int64_t seed : seeds) {
                    // The column counter advances with every tile and starts again for each row,
                    // so the nesting of the loops sets the order from left to right: ramp, then
                    // anchor, then seed.
                    const QPoint corner(gap + column++ * (tile + gap), gap + int(row) * (tile + gap));
                    painter.fillRect(QRect(corner, QSize(tile, tile)), QColor(28, 30, 40));
                    painter.drawImage(corner, bake(kTokens[row], {{"anchor", anchor}}, seed, {tile, tile}, ramp));
                }
    }
    // The painter has to finish with the image before it is saved.
    painter.end();
    EXPECT_TRUE(sheet.save(QDir(test::outputDir("generators_corner_arts")).filePath("contact_sheet.png")));
}

// Paints every art with two seeds at two sizes to PNGs when the determinism test below starts
// this suite again.
TEST(CornerArtStability, WritePngsWhenAsked) {
    // The directory arrives through the environment. In an ordinary run it is unset and the test
    // skips itself, so it writes no files.
    const QString dir = qEnvironmentVariable("VD_CORNER_ART_PNG");
    if (dir.isEmpty()) GTEST_SKIP() << "run by CornerArtStability.TwoProcessesPaintEqualPngs";
    for (const std::string& token : kTokens)
        for (const int64_t seed : {0, 77})
            for (const QSize size : {QSize(64, 64), QSize(120, 72)}) {
                // The width alone tells the two sizes apart, 64 and 120. A further size with
                // either width would overwrite a file.
                const QString name = QString("%1/%2_%3_%4.png").arg(dir, QString::fromStdString(token)).arg(seed).arg(size.width());
                ASSERT_TRUE(bake(token, Json::object(), seed, size).save(name));
            }
}

TEST(CornerArtStability, TwoProcessesPaintEqualPngs) {
    // Each run gets its own directory, removed when the object goes out of scope, so the second
    // run cannot pick up files from the first.
    QTemporaryDir a, b;
    QStringList sums;
    for (const QTemporaryDir* dir : {&a, &b}) {
        QProcess suite;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        // Added to a copy of the current environment, so the child keeps the display and library
        // settings it needs to start.
        env.insert("VD_CORNER_ART_PNG", dir->path());
        suite.setProcessEnvironment(env);
        // The filter names only the writer. Without it the child would run this test too and start
        // further copies of itself.
        suite.start(QCoreApplication::applicationFilePath(), {"--gtest_filter=CornerArtStability.WritePngsWhenAsked"});
        ASSERT_TRUE(suite.waitForFinished(120000));
        ASSERT_EQ(suite.exitCode(), 0) << suite.readAllStandardOutput().toStdString();
        QProcess sha;
        sha.setWorkingDirectory(dir->path());
        // The shell is needed to expand *.png. It lists the names in sorted order, and running
        // inside the directory keeps paths out of the output, so equal files give equal text.
        sha.start("sh", {"-c", "sha256sum *.png"});
        ASSERT_TRUE(sha.waitForFinished(30000));
        sums << QString::fromUtf8(sha.readAllStandardOutput());
    }
    // Two seeds and two sizes make four files for each art, 48 lines in all. Without this count,
    // two runs that wrote nothing would compare as equal.
    EXPECT_EQ(sums[0].count('\n'), int(kTokens.size() * 4));
    EXPECT_EQ(sums[0], sums[1]);
}

}  // namespace
}  // namespace vd
