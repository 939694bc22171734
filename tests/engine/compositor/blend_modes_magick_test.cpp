// The extended blend modes against ImageMagick's -compose operators over opaque pictures, and a
// contact sheet of what the compositor paints (saved when VD_KEEP_RENDER names a folder).
#include "compositor_test_support.h"
#include "engine/compositor/layer_compositor_install.h"
#include "layers/group/spatial_scene.h"
#include "engine/image/textures/frost_noise_texture.h"
#include "support/settle_task.h"

#include <QDir>
#include <QProcess>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace vd {
namespace {

using test::picture;
using test::solid;

// Every pair of levels across the picture: the backdrop ramps left to right, the layer top to
// bottom, each channel on its own ramp.
QImage ramp(bool vertical) {
    QImage image(64, 64, QImage::Format_RGBA8888);
    for (int y = 0; y < 64; ++y)
        for (int x = 0; x < 64; ++x) {
            // 63 is the last index, so the ramp runs from 0 to 255 in whole numbers: 1 gives 4, 32
            // gives 129. Swapping the axes between the two pictures pairs each red level with each
            // other one. Blue, the mean of both ramps, comes out the same in both pictures, so it
            // meets equal levels.
            const int t = (vertical ? y : x) * 255 / 63;
            const int u = (vertical ? x : y) * 255 / 63;
            image.setPixelColor(x, y, QColor(t, 255 - t, (t + u) / 2));
        }
    return image;
}

// Passes both pictures to ImageMagick's convert as PNG files, which lose no levels. The backdrop
// is named first, since -composite lays the second picture over the first. If convert cannot
// start, fails or runs past 60 seconds, the result is a null picture, which callers must test for.
// The temporary folder is removed on return, after the result has been loaded.
QImage magick(const QImage& backdrop, const QImage& layer, const char* op) {
    QTemporaryDir dir;
    const QString b = dir.filePath("b.png"), l = dir.filePath("l.png"), out = dir.filePath("out.png");
    backdrop.save(b);
    layer.save(l);
    QProcess convert;
    convert.start("convert", {b, l, "-compose", op, "-composite", out});
    if (!convert.waitForFinished(60000) || convert.exitCode() != 0) return {};
    return QImage(out).convertToFormat(QImage::Format_RGBA8888);
}

// The largest channel difference, with where it is and both colours.
struct Difference {
    int worst = 0;
    std::string where;
};

// Compares red, green and blue but not alpha. The loops follow the size of a, so b must be at
// least as large.
Difference worstDifference(const QImage& a, const QImage& b) {
    Difference d;
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x) {
            const QColor p = a.pixelColor(x, y), q = b.pixelColor(x, y);
            const int here = std::max({std::abs(p.red() - q.red()), std::abs(p.green() - q.green()),
                                       std::abs(p.blue() - q.blue())});
            // Only a strictly larger difference replaces the last one, so the place named is the
            // first of several equal ones, and it stays empty for identical pictures.
            if (here <= d.worst) continue;
            d.worst = here;
            d.where = std::to_string(x) + "," + std::to_string(y) + ": ours " + p.name().toStdString() + ", theirs " +
                      q.name().toStdString();
        }
    return d;
}

class BlendModesMagickTest : public ::testing::Test {
  protected:
    static void SetUpTestSuite() {
        installLayerCompositor();
        test::settle(FrostNoiseTexture::instance().ensure());
    }
};

TEST_F(BlendModesMagickTest, EachExtendedModeMatchesImageMagicksCompose) {
    const std::pair<ExtendedBlendMode, const char*> modes[] = {
        {ExtendedBlendMode::linearBurn, "LinearBurn"}, {ExtendedBlendMode::linearDodge, "LinearDodge"},
        {ExtendedBlendMode::linearLight, "LinearLight"}, {ExtendedBlendMode::vividLight, "VividLight"},
        {ExtendedBlendMode::pinLight, "PinLight"},     {ExtendedBlendMode::hardMix, "HardMix"},
        {ExtendedBlendMode::subtract, "Minus_Src"},    {ExtendedBlendMode::divide, "Divide_Src"},
    };
    const QImage backdrop = ramp(false), layer = ramp(true);
    for (const auto& [mode, op] : modes) {
        const QImage expected = magick(backdrop, layer, op);
        ASSERT_FALSE(expected.isNull()) << "convert failed for " << op;
        const LayerPtr below = picture("below", QRectF(0, 0, 64, 64), backdrop, [](LayerCommon&) {});
        const LayerPtr top = picture("top", QRectF(0, 0, 64, 64), layer, [m = mode](LayerCommon& c) { c.extendedBlend = m; });
        const QImage ours = test::composite({below, top}, QSize(64, 64));
        const Difference d = worstDifference(ours, expected);
        // Two levels of slack let the two sides round differently. The layers have the size of
        // their pictures, so no stretching adds to the difference.
        EXPECT_LE(d.worst, 2) << op << " at " << d.where;
    }
}

// Tiles of 96 x 96: each tile's layers painted through the compositor over a grey card.
TEST_F(BlendModesMagickTest, PaintsAContactSheet) {
    const QRectF tile(0, 0, 96, 96);
    const QImage backdrop = ramp(false).scaled(96, 96);
    const QImage layer = ramp(true).scaled(96, 96);
    std::vector<std::pair<std::string, std::vector<LayerPtr>>> tiles;
    const auto card = [&] { return picture("card", tile, backdrop, [](LayerCommon&) {}); };
    // The cast needs the modes to be numbered from 0 up to the count without gaps; a mode added
    // that way gets its tile by itself.
    for (int m = 0; m < kExtendedBlendModeCount; ++m) {
        const auto mode = static_cast<ExtendedBlendMode>(m);
        // The top picture is inset by 12 on each side and so shrinks to 72 x 72, which leaves a
        // rim of bare backdrop to compare with.
        const LayerPtr top = picture("top", tile.adjusted(12, 12, -12, -12), layer, [mode](LayerCommon& c) {
            c.extendedBlend = mode;
            if (mode == ExtendedBlendMode::dissolve) c.opacity = 0.5;
        });
        tiles.push_back({std::string(extendedBlendModeName(mode)), {card(), top}});
    }
    // The square runs from 30 to 66 and lies wholly within the overlap of a and b, which runs from
    // 28 to 68, so a hole there has to pass through both.
    const LayerPtr knockout = solid("ko", QRectF(30, 30, 36, 36), 0x60FFFFFFu, [](LayerCommon& c) {
        c.blending.knockout = Knockout::shallow;
    });
    tiles.push_back({"knockout", {card(), test::group("g", {solid("a", QRectF(8, 8, 60, 60), 0xFF2060C0u),
                                                            solid("b", QRectF(28, 28, 60, 60), 0xFFC06020u), knockout})}});
    // Where the opaque squares overlap, a group faded as a whole shows green over the card, while
    // children faded one by one would let red through.
    tiles.push_back({"groups", {card(), test::group("g", {solid("a", QRectF(8, 8, 60, 60), 0xFFFF0000u),
                                                          solid("b", QRectF(28, 28, 60, 60), 0xFF00FF00u)},
                                                    [](LayerCommon& c) {
                                                        c.opacity = 0.5;
                                                        c.blendMode = BlendMode::multiply;
                                                    })}});
    SpatialStudioSettings studio;
    studio.shadowsEnabled = true;
    studio.lightAngleDegrees = 225;
    studio.shadowSoftness = 0.6;
    studio.shadowStrength = 0.8;
    SpatialPlane back, front;
    // The planes name their layers by id, so these must match the ids of the two children below.
    back.layerId = "back";
    back.role = SpatialPlaneRole::background;
    front.layerId = "front";
    front.z = 0.8;
    GroupFields fields;
    fields.spatialScene = SpatialSceneData(SpatialCamera{0.5, 0.5, 0.2}, {back, front}, {}, 0, 0, std::nullopt, studio);
    tiles.push_back({"spatial", {test::group("scene", {picture("back", tile, backdrop, [](LayerCommon&) {}),
                                                       solid("front", QRectF(30, 30, 36, 36), 0xFFFFD030u)},
                                             [](LayerCommon&) {}, fields)}});

    const int columns = 5;
    // Rounds up so that a partly filled row counts: 12 tiles in 5 columns give 16 / 5, which is 3
    // rows.
    const int rows = int(tiles.size() + columns - 1) / columns;
    QImage sheet(columns * 100, rows * 100, QImage::Format_RGBA8888_Premultiplied);
    sheet.fill(QColor(60, 60, 60));
    for (std::size_t i = 0; i < tiles.size(); ++i) {
        const QImage painted = test::composite(tiles[i].second, QSize(96, 96));
        // Each 96 x 96 tile starts 2 pixels into its 100 x 100 cell. setPixelColor replaces and
        // does not blend, so a transparent pixel of a tile would be transparent on the sheet too.
        for (int y = 0; y < 96; ++y)
            for (int x = 0; x < 96; ++x)
                sheet.setPixelColor(int(i % columns) * 100 + 2 + x, int(i / columns) * 100 + 2 + y, painted.pixelColor(x, y));
        EXPECT_GT(painted.pixelColor(48, 48).alpha(), 0) << tiles[i].first;
    }
    const QString keep = qEnvironmentVariable("VD_KEEP_RENDER");
    if (!keep.isEmpty()) sheet.save(QDir(keep).filePath("compositor_contact_sheet.png"));
}

}  // namespace
}  // namespace vd
