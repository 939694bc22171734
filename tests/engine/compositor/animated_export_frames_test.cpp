// An export's own frames of animated layers: a flatten at an export's time paints the frame due
// then, stepping forward as the export does, and the poster once the frames are let go.
#include "compositor_test_support.h"
#include "engine/compositor/layer_compositor_install.h"
#include "layers/image/animated_image_layer.h"
#include "engine/flatten/document_flatten.h"
#include "engine/image/animated/animated_export_frames.h"
#include "engine/image/layer_cache/image_layer_warmer.h"
#include "support/image_bytes.h"
#include "support/settle_task.h"
#include "support/three_colour_gif.h"

#include <gtest/gtest.h>

namespace vd {
namespace {

// Flattens a one-layer document at chosen times and reads one pixel to tell which picture was
// painted. The GIF holds three frames of 100 ms, so its loop lasts 300 ms, and the poster is
// white, a colour no frame has. One AnimatedExportFrames is prepared at 130 ms and shared by each
// flatten. seekTo moves it on before the flatten at the new time, and dispose comes last, since
// only the poster shows from then on.
TEST(AnimatedExportFramesTest, AFlattenAtAnExportsTimePaintsTheFrameDueThen) {
    static const Subscription painting = installImageLayerPainting();
    installLayerCompositor();
    const QByteArray gif = test::threeColourGif(100, 8);
    ASSERT_FALSE(gif.isEmpty()) << "ImageMagick made no GIF";
    QImage posterImage(8, 8, QImage::Format_ARGB32);
    posterImage.fill(Qt::white);
    const auto animated = std::make_shared<AnimatedImageLayer>(test::commonOf("anim", QRectF(0, 0, 8, 8)), gif,
                                                               test::pngOf(posterImage), std::vector<int>{100, 100, 100});
    EditorDocumentState document;
    document.canvasSize = QSizeF(8, 8);
    // The animated layer sits inside a group, so prepare has to look into nested layers to find
    // it.
    document.layers = {test::group("g", {animated})};

    auto prepared = AnimatedExportFrames::prepare(document.layers, 130);
    const std::shared_ptr<AnimatedExportFrames> frames = test::settle(prepared);
    const auto flattenAt = [&](double timeMs) {
        FlattenOptions options;
        options.playbackMs = timeMs;
        options.exportFrames = frames;
        auto flat = flattenLayers(document, options);
        return test::settle(flat).pixelColor(4, 4).rgba();
    };
    EXPECT_EQ(flattenAt(130), 0xFF00FF00u) << "frame 1 at 130 ms";
    auto later = frames->seekTo(250);
    test::settle(later);
    EXPECT_EQ(flattenAt(250), 0xFF0000FFu) << "frame 2 at 250 ms, stepped forward";
    // 310 ms is 10 ms into the second loop, so frame 0, the red one, is due again.
    auto wrapped = frames->seekTo(310);
    test::settle(wrapped);
    EXPECT_EQ(flattenAt(310), 0xFFFF0000u) << "the loop starts again";
    frames->dispose();
    EXPECT_EQ(frames->frameOf("anim"), nullptr);
    EXPECT_EQ(flattenAt(310), 0xFFFFFFFFu) << "without frames the poster shows";
}

}  // namespace
}  // namespace vd
