// The glowing track and thumb of the inspector's slider.
#pragma once

#include "core/theme/tessaryn_palette.h"

#include <QRectF>

#include <optional>

class QPainter;

namespace vd {

class EmissiveSliderTrackShape {
  public:
    // The filled part of track for a thumb centred at thumbX: from the start end (left when
    // fromLeft) or, with an origin in [0, 1], from that point of the track.
    static QRectF activeRectFor(bool fromLeft, std::optional<double> origin, const QRectF& track, double thumbX);
    static void paint(QPainter& painter, const QRectF& track, const TessarynPalette& palette,
                      std::optional<double> origin, double thumbX, bool enabled);
};

class EmissiveSliderThumbShape {
  public:
    static void paint(QPainter& painter, const QPointF& centre, const TessarynPalette& palette, double radius,
                      double activation, bool enabled);
};

}  // namespace vd
