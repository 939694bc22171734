// The two ways a layer is painted alone offscreen and then joined to the canvas by a pixel
// program: the extended blend (extended modes, blend-if, channel limits) against a snapshot of
// the siblings below, and dissolve against the shared noise.
#pragma once

#include <QRectF>
#include <QSize>
#include <QTransform>

namespace vd {

class Canvas;
class EditorLayer;
struct SiblingStep;

// Paints the layer through the extended blend shader over the siblings below it inside its
// footprint; plainly when nothing lies below or the program is not loaded.
void paintCustomBlendLayer(Canvas& canvas, const SiblingStep& step);
// Paints the layer dissolved; false (nothing painted) when the program or the noise is not ready
// or the layer has no finite box.
bool paintDissolveLayer(Canvas& canvas, const SiblingStep& step);

// The layer's transformed box grown by its effects' reach.
QRectF blendFootprint(const EditorLayer& layer);
// The raster scale of a custom blend's images: the canvas's device scale quantised, lowered in
// steps of 0.25 (never below 1) to keep the footprint near 8,000,000 pixels.
double customBlendScale(const QRectF& footprint, const QTransform& canvasTransform);
// The uniform scale of a dissolve image: 1, or less to keep it near 16,000,000 pixels.
double dissolveScale(const QRectF& pixelRect);
// The dissolve image's size for a pixel rectangle: scaled uniformly to at most about
// 16,000,000 pixels.
QSize dissolveImageSize(const QRectF& pixelRect);

}  // namespace vd
