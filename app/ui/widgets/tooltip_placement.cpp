/*
 * Computes where a tooltip goes beside a control, as plain geometry without any widgets. The sides
 * are tried in order of preference, and the first with room away from the control wins; its box is
 * then slid along that side to stay within the bounds. If no side has room, the preferred box is
 * moved inside the bounds in both directions. All rectangles must share one coordinate system.
 */
#include "ui/widgets/tooltip_placement.h"

#include <algorithm>
#include <array>

namespace vd {
namespace {

// The order the sides are tried in: the preferred one, its opposite, then the other two.
std::array<TooltipPlacement, 4> sidesFrom(TooltipPlacement preferred) {
    using P = TooltipPlacement;
    switch (preferred) {
        case P::top:
            return {P::top, P::bottom, P::right, P::left};
        case P::bottom:
            return {P::bottom, P::top, P::right, P::left};
        case P::left:
            return {P::left, P::right, P::bottom, P::top};
        case P::right:
            break;
    }
    return {P::right, P::left, P::bottom, P::top};
}

// Tests only the edge facing away from the control. Overflow along the other axis does not rule a
// side out, as slidAlong() corrects it.
bool hasRoom(const QRectF& box, TooltipPlacement side, const QRectF& bounds) {
    switch (side) {
        case TooltipPlacement::top:
            return box.top() >= bounds.top();
        case TooltipPlacement::bottom:
            return box.bottom() <= bounds.bottom();
        case TooltipPlacement::left:
            return box.left() >= bounds.left();
        case TooltipPlacement::right:
            break;
    }
    return box.right() <= bounds.right();
}

// A start of 90 with length 30 in the range 4 to 100 becomes 70. When the length exceeds the
// range, the inner max makes both limits equal to low, so the box starts at low and runs over the
// far end; it also meets std::clamp's condition that the lower limit not exceed the upper.
double clampInto(double start, double length, double low, double high) {
    return std::clamp(start, low, std::max(low, high - length));
}

// Moves the box parallel to the control's edge only, so the gap to the control stays intact.
QRectF slidAlong(QRectF box, TooltipPlacement side, const QRectF& bounds) {
    if (side == TooltipPlacement::top || side == TooltipPlacement::bottom)
        box.moveLeft(clampInto(box.left(), box.width(), bounds.left(), bounds.right()));
    else
        box.moveTop(clampInto(box.top(), box.height(), bounds.top(), bounds.bottom()));
    return box;
}

}  // namespace

// Centres the bubble on the control along the chosen side and keeps gap between them, without
// regard to bounds.
QRectF tooltipBubbleRect(const QRectF& control, const QSizeF& bubble, TooltipPlacement placement, double gap) {
    const double w = bubble.width();
    const double h = bubble.height();
    switch (placement) {
        case TooltipPlacement::top:
            return {control.center().x() - w / 2, control.top() - gap - h, w, h};
        case TooltipPlacement::bottom:
            return {control.center().x() - w / 2, control.bottom() + gap, w, h};
        case TooltipPlacement::left:
            return {control.left() - gap - w, control.center().y() - h / 2, w, h};
        case TooltipPlacement::right:
            break;
    }
    return {control.right() + gap, control.center().y() - h / 2, w, h};
}

QRectF tooltipRectBeside(const QRectF& control, const QSizeF& bubble, TooltipPlacement preferred, const QRectF& bounds,
                         double gap) {
    for (const TooltipPlacement side : sidesFrom(preferred)) {
        // With a control top at 10, a gap of 8 and a bubble 25 high, the top box starts at -23;
        // against bounds starting at 4 it fails, and the bottom is tried next.
        const QRectF box = tooltipBubbleRect(control, bubble, side, gap);
        if (hasRoom(box, side, bounds)) return slidAlong(box, side, bounds);
    }
    // Here staying inside the bounds takes priority over keeping the gap, so the box may overlap
    // the control.
    QRectF box = tooltipBubbleRect(control, bubble, preferred, gap);
    box.moveTo(clampInto(box.left(), box.width(), bounds.left(), bounds.right()),
               clampInto(box.top(), box.height(), bounds.top(), bounds.bottom()));
    return box;
}

}  // namespace vd
