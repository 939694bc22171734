// Layers and canvases for the compositor's suites: a test kind that paints a picture or a colour
// straight into its bounds, and pictures painted through the compositor.
#pragma once

#include "engine/compositor/sibling_compositor.h"
#include "framework/canvas/canvas.h"
#include "layers/base/editor_layer.h"
#include "layers/base/layer_render_context.h"
#include "layers/group/group_layer.h"

#include <QImage>

#include <glm/gtc/matrix_transform.hpp>

#include <memory>
#include <string>
#include <vector>

namespace vd::test {

// Paints its picture stretched into its bounds, or its colour over them.
class PictureLayer : public EditorLayerKind<PictureLayer> {
  public:
    static constexpr std::string_view kind = "test_picture";
    PictureLayer(LayerCommon common, QImage picture, std::uint32_t argb)
        : EditorLayerKind(std::move(common)), _picture(std::move(picture)), _argb(argb) {}
    std::string_view kindName() const override { return kind; }
    void render(Canvas& canvas, const LayerRenderContext&) const override {
        // A null picture selects the colour: solid() passes one, while picture() passes its image
        // and a colour of 0.
        if (_picture.isNull()) {
            canvas.drawRect(bounds(), Paint::fill(_argb));
            return;
        }
        canvas.drawImageRect(_picture, QRectF(_picture.rect()), bounds(), Paint{});
    }

  private:
    // The cast requires the other layer to be a PictureLayer. Pictures are compared by content, so
    // two layers built apart from the same input come out equal.
    bool equalsOwn(const EditorLayer& other) const override {
        const auto& o = static_cast<const PictureLayer&>(other);
        return _picture == o._picture && _argb == o._argb;
    }
    // The colour alone is enough for a valid hash, since equal layers have equal colours. Layers
    // made by picture() all hash to 0 and are told apart by equalsOwn.
    size_t hashOwn() const override { return _argb; }

    QImage _picture;
    std::uint32_t _argb;
};

inline LayerCommon commonOf(const std::string& id, const QRectF& bounds) {
    LayerCommon common;
    common.id = id;
    common.name = id;
    common.bounds = bounds;
    return common;
}

// The tweak runs after the id and bounds are set and before the layer is built, so it can override
// either of them.
template <typename Tweak>
LayerPtr solid(const std::string& id, const QRectF& bounds, std::uint32_t argb, Tweak tweak) {
    LayerCommon common = commonOf(id, bounds);
    tweak(common);
    return std::make_shared<PictureLayer>(std::move(common), QImage(), argb);
}

inline LayerPtr solid(const std::string& id, const QRectF& bounds, std::uint32_t argb) {
    return solid(id, bounds, argb, [](LayerCommon&) {});
}

// The image is converted to the same premultiplied format that transparent() gives the target
// picture.
template <typename Tweak>
LayerPtr picture(const std::string& id, const QRectF& bounds, const QImage& image, Tweak tweak) {
    LayerCommon common = commonOf(id, bounds);
    tweak(common);
    return std::make_shared<PictureLayer>(std::move(common), image.convertToFormat(QImage::Format_RGBA8888_Premultiplied),
                                          0);
}

// Bounds are left empty unless the tweak sets them; the children carry their own.
template <typename Tweak>
LayerPtr group(const std::string& id, std::vector<LayerPtr> children, Tweak tweak, GroupFields fields = {}) {
    LayerCommon common = commonOf(id, QRectF());
    tweak(common);
    return std::make_shared<GroupLayer>(std::move(common), std::move(children), std::move(fields));
}

inline LayerPtr group(const std::string& id, std::vector<LayerPtr> children) {
    return group(id, std::move(children), [](LayerCommon&) {});
}

inline QImage transparent(QSize size) {
    QImage image(size, QImage::Format_RGBA8888_Premultiplied);
    // A new QImage holds arbitrary pixels until it is filled, and layers painted with transparency
    // would blend with them.
    image.fill(Qt::transparent);
    return image;
}

// The layers painted through the compositor onto a transparent picture of the document's size.
inline QImage composite(const std::vector<LayerPtr>& layers, QSize size, const SiblingPaintOptions& options = {},
                        LayerRenderContext context = {}) {
    QImage image = transparent(size);
    Canvas canvas(image);
    // The default context uses the layer caches, so a test that wants a paint independent of
    // stored snapshots has to pass one that bypasses them.
    paintLayerSiblings(canvas, layers, QSizeF(size), context, options);
    return image;
}

// Unpremultiplied ARGB of a premultiplied RGBA pixel.
inline QRgb pixelAt(const QImage& image, int x, int y) {
    return image.pixelColor(x, y).rgba();
}

}  // namespace vd::test
