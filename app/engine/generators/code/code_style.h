// The paint style of a code symbol, made from its stored style: ink, background and the
// optional finder fill, each as a paint laid over a rectangle.
#pragma once

#include "framework/canvas/paint.h"
#include "core/fill/fill_style.h"
#include "layers/generator/code_style_spec.h"

#include <QRectF>

#include <optional>

namespace vd {

class CodeStyle {
  public:
    explicit CodeStyle(const CodeStyleSpec& spec) : _fg(spec.fg), _bg(spec.bg), _finder(spec.finder) {}

    const FillStyle& ink() const { return _fg; }
    Paint inkPaint(const QRectF& rect) const;
    Paint backgroundPaint(const QRectF& rect) const;
    // The ink's paint when no finder fill is set.
    Paint finderPaint(const QRectF& rect) const;

  private:
    FillStyle _fg;
    FillStyle _bg;
    std::optional<FillStyle> _finder;
};

}  // namespace vd
