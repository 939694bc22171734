// One blurred oval of light on the corner or in the centre. Drawn without randomness.
#pragma once

#include "engine/generators/corner_art/corner_art.h"

#include <QRectF>

namespace vd {

class SoftGlowArt final : public CornerArt {
  public:
    struct Glow {
        QRectF oval;
        double sigma;
    };

    const ParamsSchemaPtr& schema() const override;
    void paint(Canvas& canvas, QSizeF size, const ParamValues& art, const ArtStyle& style,
               int64_t seed) const override;
    static Glow glow(const ParamValues& art, QSizeF size);
};

}  // namespace vd
