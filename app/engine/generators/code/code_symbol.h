// A code symbol, a QR code or a linear barcode drawn from its text: its parameter value, the
// geometry it makes for a canvas size, and the painting of that geometry shared by both kinds.
#pragma once

#include "engine/generators/code/code_geometry.h"
#include "layers/generator/generator_raster_size.h"
#include "layers/generator/params_schema.h"

#include <QSizeF>

#include <string>

namespace vd {

class Canvas;
class CodeStyle;

class CodeSymbol {
  public:
    virtual ~CodeSymbol() = default;

    virtual const ParamValues& values() const = 0;
    virtual CodeGeometry geometryFor(QSizeF size) const = 0;
    virtual CodeSpanAxis spanAxis() const = 0;
    // Modules across the symbol's span axis, quiet zones included; 0 when nothing can be drawn.
    virtual int spanModules() const = 0;

    Json toJson() const { return values().toJson(); }
    std::string signature() const { return values().signature(); }

    // Draws nothing at all, not even the background, when the geometry is empty.
    void paint(Canvas& canvas, QSizeF size, const CodeStyle& style) const;
};

}  // namespace vd
