// Renders a layer body to a small picture and measures what it covered.
#pragma once

#include "framework/canvas/canvas.h"
#include "layers/base/editor_layer.h"
#include "layers/base/layer_render_context.h"

#include <QImage>
#include <QRect>

namespace vd::test {

inline QImage renderBody(const EditorLayer& layer, QSize size = {200, 200}) {
    QImage image(size, QImage::Format_RGBA8888_Premultiplied);
    image.fill(Qt::transparent);
    Canvas canvas(image);
    layer.render(canvas, LayerRenderContext{});
    return image;
}

template <typename Draw>
QImage paintWith(Draw draw, QSize size = {200, 200}) {
    QImage image(size, QImage::Format_RGBA8888_Premultiplied);
    image.fill(Qt::transparent);
    Canvas canvas(image);
    draw(canvas);
    return image;
}

// The box of pixels with alpha above `threshold`; empty when none is.
inline QRect inkBox(const QImage& image, int threshold = 127) {
    QRect box;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (qAlpha(image.pixel(x, y)) > threshold) box |= QRect(x, y, 1, 1);
    return box;
}

inline int inkCount(const QImage& image, int threshold = 127) {
    int count = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) count += qAlpha(image.pixel(x, y)) > threshold;
    return count;
}

}  // namespace vd::test
