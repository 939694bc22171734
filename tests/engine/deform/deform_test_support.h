// A layer kind for the deformation suites: paints a picture stretched over its bounds (or a
// colour) and carries whichever deformations a case gives it.
#pragma once

#include "engine/puppet/puppet_renderer.h"
#include "framework/canvas/canvas.h"
#include "layers/base/editor_layer.h"
#include "layers/base/layer_render_context.h"
#include "layers/distort/distort_quad.h"
#include "layers/perspective_warp/perspective_warp_spec.h"
#include "support/settle_task.h"

#include <QImage>

#include <memory>
#include <optional>
#include <string>

namespace vd::test {

struct Deformations {
    std::optional<WarpSpec> warp;
    std::optional<PuppetSpec> puppet;
    std::optional<DistortQuad> quad;
    std::optional<PerspectiveWarpSpec> perspective;
    SurfaceMeshPtr surface;
};

class DeformedLayer : public EditorLayerKind<DeformedLayer> {
  public:
    static constexpr std::string_view kind = "test_deformed";
    DeformedLayer(const QRectF& bounds, QImage picture, Deformations deformations = {}, std::string id = "l")
        : EditorLayerKind(commonFor(bounds, std::move(id))),
          _picture(std::move(picture)),
          _d(std::move(deformations)) {}
    std::string_view kindName() const override { return kind; }
    void render(Canvas& canvas, const LayerRenderContext&) const override { paintBody(canvas); }
    void paintBody(Canvas& canvas) const {
        if (_picture.isNull())
            canvas.drawRect(bounds(), Paint::fill(0xFF3366CCu));
        else
            canvas.drawImageRect(_picture, QRectF(_picture.rect()), bounds(), Paint{});
    }
    const WarpSpec* warp() const override { return _d.warp ? &*_d.warp : nullptr; }
    const PuppetSpec* puppet() const override { return _d.puppet ? &*_d.puppet : nullptr; }
    const DistortQuad* distortQuad() const override { return _d.quad ? &*_d.quad : nullptr; }
    const PerspectiveWarpSpec* perspectiveWarp() const override { return _d.perspective ? &*_d.perspective : nullptr; }
    const SurfaceMesh* surfaceMesh() const override { return _d.surface.get(); }

  private:
    static LayerCommon commonFor(const QRectF& bounds, std::string id) {
        LayerCommon common;
        common.id = id;
        common.name = std::move(id);
        common.bounds = bounds;
        return common;
    }
    bool equalsOwn(const EditorLayer& other) const override { return this == &other; }
    size_t hashOwn() const override { return 0; }

    QImage _picture;
    Deformations _d;
};

// Waits, as a flatten does before it paints, until the layer's puppet solve has its system.
inline void settlePuppetSolve(const EditorLayer& layer) {
    settle(whenPuppetSolvable(std::shared_ptr<const EditorLayer>(std::shared_ptr<void>(), &layer)));
}

// Premultiplied RGBA, transparent.
inline QImage blankImage(int width, int height) {
    QImage image(width, height, QImage::Format_RGBA8888_Premultiplied);
    image.fill(Qt::transparent);
    return image;
}

// A smooth, opaque test picture: gradients and soft rings, so bilinear sampling is meaningful.
QImage smoothPicture(int width, int height);

// The largest per-channel difference inside `area` (both images RGBA8888 premultiplied).
int maxChannelDifference(const QImage& a, const QImage& b, const QRect& area);

}  // namespace vd::test
