// A grid of small dots spreading from the corner, pushed along the radius by a wave and fading
// out with the radial falloff. Drawn without randomness.
#pragma once

#include "engine/generators/corner_art/corner_art.h"

#include <QPointF>

#include <vector>

namespace vd {

class DotFieldArt final : public CornerArt {
  public:
    struct Dot {
        QPointF grid;    // the grid point
        QPointF centre;  // where the wave pushed it
        double strength; // the falloff factor of its colour
    };
    struct Layout {
        double step;
        double radius;
        double fade;
        std::vector<Dot> dots;
    };

    const ParamsSchemaPtr& schema() const override;
    void paint(Canvas& canvas, QSizeF size, const ParamValues& art, const ArtStyle& style,
               int64_t seed) const override;
    static Layout layout(const ParamValues& art, QSizeF size);
};

}  // namespace vd
