// The icon of a design whose animated picture plays, taken at an export's times: a new picture
// only when the frame due changed, each time the frame due then.
#include "services/export/appicon/appicon_playback.h"

#include "engine/compositor/layer_compositor_install.h"
#include "layers/image/animated_image_layer.h"
#include "engine/image/layer_cache/image_layer_warmer.h"
#include "support/image_bytes.h"
#include "support/settle_task.h"
#include "support/three_colour_gif.h"

#include <gtest/gtest.h>

namespace vd {
namespace {

EditorDocumentState designPlaying(const QByteArray& gif, bool playing) {
    LayerCommon common;
    common.id = "anim";
    common.bounds = QRectF(0, 0, 8, 8);
    QImage poster(8, 8, QImage::Format_ARGB32);
    poster.fill(Qt::white);
    EditorDocumentState document;
    document.canvasSize = QSizeF(8, 8);
    document.layers = {std::make_shared<AnimatedImageLayer>(common, gif, test::pngOf(poster),
                                                            std::vector<int>{100, 100, 100}, 0, 1, playing)};
    return document;
}

TEST(AppIconPlayback, AnIconIsMadeOnlyWhenTheFrameDueChanges) {
    static const Subscription painting = installImageLayerPainting();
    installLayerCompositor();
    const QByteArray gif = test::threeColourGif(100, 8);
    ASSERT_FALSE(gif.isEmpty()) << "ImageMagick made no GIF";
    EXPECT_FALSE(AppIconPlayback::moves(designPlaying(gif, false)));
    ASSERT_TRUE(AppIconPlayback::moves(designPlaying(gif, true)));

    AppIconPlayback playback(designPlaying(gif, true), 8, AppIconVariant::light);
    struct Step {
        int64_t tMs;
        std::optional<QRgb> colour;  // none: the icon shown before still holds
    };
    const Step steps[] = {{0, 0xFFFF0000u},    {50, std::nullopt}, {130, 0xFF00FF00u},
                          {199, std::nullopt}, {250, 0xFF0000FFu}, {310, 0xFFFF0000u}};
    for (const Step& step : steps) {
        auto due = playback.iconAt(step.tMs);
        const std::optional<QImage> icon = test::settle(due);
        ASSERT_EQ(icon.has_value(), step.colour.has_value()) << step.tMs << " ms";
        if (icon) EXPECT_EQ(icon->pixelColor(4, 4).rgba(), *step.colour) << step.tMs << " ms";
    }
}

}  // namespace
}  // namespace vd
