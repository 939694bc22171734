// A laurel wreath of two leafy branches around an optional medallion, with two notched ribbons
// below it. Drawn without randomness.
#pragma once

#include "engine/generators/corner_art/corner_art.h"

#include <QPointF>

namespace vd {

class AwardBadgeArt final : public CornerArt {
  public:
    struct Layout {
        QPointF centre;
        double branchTip;  // T: how far each branch's tip ends from the centre line
    };

    const ParamsSchemaPtr& schema() const override;
    void paint(Canvas& canvas, QSizeF size, const ParamValues& art, const ArtStyle& style,
               int64_t seed) const override;
    static Layout layout(const ParamValues& art, QSizeF size);
};

}  // namespace vd
