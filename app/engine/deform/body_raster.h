// The offscreen picture of a layer's undeformed body that every mesh deformation draws from:
// which area of the layer it covers, at what resolution, and its 2-pixel transparent margin.
// UI thread; the raster belongs to the paint that asked for it.
#pragma once

#include <QImage>
#include <QRectF>

#include <functional>
#include <optional>

namespace vd {

class Canvas;
class EditorLayer;

// Paints the layer's undeformed body in the layer's local frame.
using BodyPainter = std::function<void(Canvas& canvas)>;

inline constexpr int kRasterMargin = 2;
// The longest raster side, margins included.
inline constexpr int kMaxRasterSide = 4096;

// The area the envelope and puppet warps rasterise: a surface mesh's envelope, else the
// deformation bounds grown by a perspective warp's envelope or a distort quad's corners.
QRectF deformationSourceRect(const EditorLayer& layer);

// Raster pixels per layer unit: the layer's native resolution (2 for kinds without one), capped
// so the raster's long side stays within kMaxRasterSide, and at least 0.001.
double rasterScaleFor(const EditorLayer& layer, const QRectF& rect);

// (w + 4) x (h + 4) premultiplied pixels with `rect` drawn into the inner (2, 2, w, h); none when
// w or h rounds to 0. An exception from the body painter passes on.
std::optional<QImage> rasterizeDeformationSource(const EditorLayer& layer, const QRectF& rect,
                                                 const BodyPainter& bodyPainter);

// The raster's area that the source rectangle maps onto.
QRectF rasterInnerRect(const QImage& raster);

}  // namespace vd
