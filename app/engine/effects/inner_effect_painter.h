// The inner effects painted inside a layer's silhouette (the inner shadow, the inner glow plain or
// through a contour, the satin), the colour overlay, and the contour machinery the contoured
// outer glow shares: amount images, contour masks and the tinted mask painter. The contour tables
// are looked up where the layer records; the painting runs on any thread.
#pragma once

#include "layers/effects/layer_effect.h"

#include <QImage>
#include <QPointF>
#include <QRectF>

#include <optional>
#include <vector>

namespace vd {

class Canvas;
class FillStyle;

struct ContourInputs {
    std::optional<QImage> table;
    bool ready = false;
};
// The contour's table (none for none or linear) and whether the contour path can paint now: the
// program loaded and the table built. UI thread: it loads the program and builds the table.
ContourInputs contourInputs(const std::optional<EffectContour>& contour, bool antiAliased);

// The contour inputs of a layer's glows and satins, looked up on the UI thread as the layer
// records, by value, so that the effects paint from them on any thread.
class ContourLookups {
  public:
    // Looks up the effect's inputs when it paints through the contour map and they are not held.
    void prepare(const LayerEffect& effect);
    // The inputs held for the contour; not ready when none were looked up.
    ContourInputs find(const std::optional<EffectContour>& contour, bool antiAliased) const;

  private:
    struct Entry {
        std::optional<EffectContour> contour;
        bool antiAliased = false;
        ContourInputs inputs;
    };
    std::vector<Entry> _entries;
};

// An inner shadow, inner glow or satin.
void paintInner(Canvas& canvas, const LayerEffect& effect, const QImage& silhouette, QPointF offset,
                const ContourLookups& contours);
// A colour overlay.
void paintFill(Canvas& canvas, const ColorOverlayEffect& overlay, const QImage& silhouette, QPointF offset);
// Opaque grey of the box's size: the silhouette's coverage (spread by four offset copies) blurred
// by sigma.
QImage amountImage(const QImage& silhouette, QPointF offset, const QRectF& box, double sigma, double spread = 0);
std::optional<QImage> contourMask(bool fromEdge, const std::optional<QImage>& table, const QImage& amount, double range,
                                  bool invert);
// The mask at the box's corner coloured by the fill; kept inside clipBody when given.
void paintMaskTinted(Canvas& canvas, const QImage& mask, const QRectF& box, const FillStyle& fill, BlendMode mode,
                     const QRectF& tintRect, double opacity, const QImage* clipBody = nullptr, QPointF clipOffset = {});

}  // namespace vd
