/*
 * Turns the stored fills into paints for the rectangle given at each call, so one style serves
 * symbols of different sizes.
 */
#include "engine/generators/code/code_style.h"

#include "engine/generators/generator/fill_paint.h"

namespace vd {

Paint CodeStyle::inkPaint(const QRectF& rect) const { return fillPaint(_fg, rect); }

Paint CodeStyle::backgroundPaint(const QRectF& rect) const { return fillPaint(_bg, rect); }

Paint CodeStyle::finderPaint(const QRectF& rect) const { return _finder ? fillPaint(*_finder, rect) : inkPaint(rect); }

}  // namespace vd
