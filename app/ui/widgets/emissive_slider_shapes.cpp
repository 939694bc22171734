/*
 * Paints a slider's rounded track and its thumb from static functions that keep no state:
 * rectangle, palette and thumb position come in with each call. The track's paint fills the whole
 * groove first, then lays the part given by activeRectFor over it, measured from the left end. The
 * thumb's glow goes down before its disc, so the disc covers the middle of it. Both paints save
 * and restore the painter, so their pen, brush and hints do not reach the caller's later drawing.
 */
#include "ui/widgets/emissive_slider_shapes.h"

#include "core/theme/linear_gradient_style.h"
#include "ui/widgets/box_painting.h"
#include "ui/widgets/range_clamp.h"

#include <QPainter>

namespace vd {

QRectF EmissiveSliderTrackShape::activeRectFor(bool fromLeft, std::optional<double> origin, const QRectF& track,
                                               double thumbX) {
    // Holding the thumb inside the track keeps the filled part from reaching past either end.
    const double t = clampLowerWins(thumbX, track.left(), track.right());
    double from = fromLeft ? track.left() : track.right();
    if (origin) {
        // The origin is a fraction counted from the start end. On a track from 10 to 210 an origin
        // of 0.25 gives o = 50, so the fill starts at 60, or at 160 when fromLeft is false.
        const double o = clampLowerWins(*origin, 0, 1) * track.width();
        from = fromLeft ? track.left() + o : track.right() - o;
    }
    // The thumb may lie on either side of the origin; ordering the two ends keeps the width from
    // going negative.
    const double left = std::min(from, t);
    const double right = std::max(from, t);
    return {left, track.top(), right - left, track.height()};
}

void EmissiveSliderTrackShape::paint(QPainter& painter, const QRectF& track, const TessarynPalette& palette,
                                     std::optional<double> origin, double thumbX, bool enabled) {
    if (track.isEmpty()) return;
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    const double r = track.height() / 2;
    painter.setBrush(argbColor(palette.border));
    painter.drawRoundedRect(track, r, r);
    const QRectF active = activeRectFor(true, origin, track, thumbX);
    // With the thumb at the fill's start there is nothing to show, and a fill under one pixel
    // would still cast its glow.
    if (active.width() >= 1) {
        if (enabled) {
            paintBoxShadows(
                painter, active, r,
                {BoxShadow{withOpacity(palette.accent, palette.isDark() ? 0.55 : 0.4), {}, (4 - 0.5) / 0.57735, 0}});
            // The gradient gets the whole track, not the active part, so a colour keeps its place
            // while the thumb moves.
            painter.setBrush(LinearGradientStyle::horizontal(palette.accentGradientColors).toQGradient(track));
        } else {
            painter.setBrush(argbColor(palette.textDisabled));
        }
        painter.drawRoundedRect(active, r, r);
    }
    painter.restore();
}

void EmissiveSliderThumbShape::paint(QPainter& painter, const QPointF& centre, const TessarynPalette& palette,
                                     double radius, double activation, bool enabled) {
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    if (enabled) {
        if (activation > 0) {
            // The glow's size does not depend on radius: it grows from 11.4 towards 18.24 at
            // activation 1, while its opacity rises from zero with the same factor.
            const double glow = 11.4 * (1 + 0.6 * activation);
            const uint32_t color = withOpacity(palette.accent, (palette.isDark() ? 0.42 : 0.3) * activation);
            paintBoxShadows(painter, QRectF(centre.x() - glow, centre.y() - glow, 2 * glow, 2 * glow), glow,
                            {BoxShadow{color, {}, (5.4 - 0.5) / 0.57735, 0}});
        }
        painter.setBrush(Qt::white);
    } else {
        painter.setBrush(argbColor(palette.textDisabled));
    }
    painter.drawEllipse(centre, radius, radius);
    painter.restore();
}

}  // namespace vd
