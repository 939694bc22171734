// One flowing stroke across the canvas, like a handwritten signature. Seeded.
#pragma once

#include "engine/generators/corner_art/corner_art.h"

#include <QPointF>

#include <vector>

namespace vd {

class SignatureArt final : public CornerArt {
  public:
    static constexpr int64_t kSeedForZero = 0xABCDEF;

    const ParamsSchemaPtr& schema() const override;
    void paint(Canvas& canvas, QSizeF size, const ParamValues& art, const ArtStyle& style,
               int64_t seed) const override;
    // The points the stroke passes through, before any anchor mirroring.
    static std::vector<QPointF> strokePoints(const ParamValues& art, QSizeF size, int64_t seed);
};

}  // namespace vd
