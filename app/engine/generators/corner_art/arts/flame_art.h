// Stylised fire: tongues of flame along a smooth path laid across the canvas, or one candle
// flame on each point of it, each painted as glow, body, middle, core and accent. Seeded. The
// stored anchor is not applied: the path alone places the flame.
#pragma once

#include "engine/generators/corner_art/corner_art.h"

#include <QPointF>

#include <vector>

namespace vd {

class FlameArt final : public CornerArt {
  public:
    static constexpr int64_t kSeedForZero = 6232638;

    struct Tongue {
        QPointF origin;
        double angle;  // from base to tip, y down: −π/2 points up
        double length;
        double width;
        double phase;  // in [0, 1000)
    };

    const ParamsSchemaPtr& schema() const override;
    void paint(Canvas& canvas, QSizeF size, const ParamValues& art, const ArtStyle& style,
               int64_t seed) const override;
    // The path points in pixels; a path of fewer than four numbers stands for the default one.
    static std::vector<QPointF> pointsIn(const ParamValues& art, QSizeF size);
    // The tongues in the order they are made and painted.
    static std::vector<Tongue> tongues(const ParamValues& art, QSizeF size, int64_t seed);
};

}  // namespace vd
