// Where a tooltip's box goes: beside its control, never over it, and inside the window.
#pragma once

#include <QRectF>
#include <QSizeF>

namespace vd {

enum class TooltipPlacement { top, bottom, left, right };

// The box of size bubble for a control occupying control, gap away on the side placement names.
QRectF tooltipBubbleRect(const QRectF& control, const QSizeF& bubble, TooltipPlacement placement, double gap = 8);

// The box beside control inside bounds: on the preferred side when it has room, else on the
// opposite side, else on either of the other two; moved along that side to stay inside bounds.
// Only when no side has room does it fall back to the preferred side, pushed inside bounds.
QRectF tooltipRectBeside(const QRectF& control, const QSizeF& bubble, TooltipPlacement preferred, const QRectF& bounds,
                         double gap = 8);

}  // namespace vd
