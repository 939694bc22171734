// One tree standing on the bottom of the canvas: recursively forking branches or a conifer's
// tiers, tapered branches in the bark colour and lit leaf ovals. Seeded. The stored anchor is
// not applied: the tree always stands at the bottom centre.
#pragma once

#include "engine/generators/corner_art/corner_art.h"

#include <QPointF>
#include <QTransform>

#include <vector>

namespace vd {

class TreeArt final : public CornerArt {
  public:
    static constexpr int64_t kSeedForZero = 32485;

    // The grown tree in its own units, before fitting.
    struct Growth {
        int levels = 0;
        size_t branches = 0;
        size_t twigs = 0;
        int leavesPerTwig = 0;  // 0 when no leaves are drawn
    };

    struct Branch {
        QPointF start, control, end;  // a quadratic curve, in tree units
        double startWidth, endWidth;  // tapering linearly
    };
    struct Leaf {
        QPointF position;
        double angle, length, height;  // an oval about the position, its length along the angle
        uint32_t color;
    };
    // What one painting draws, in tree units under `fit`, in drawing order.
    struct Plan {
        QTransform fit;
        uint32_t bark = 0;
        std::vector<Branch> branches;  // thickest first
        std::vector<Leaf> leaves;      // darkest first
        std::vector<QPointF> dots;     // accent dots on the twigs
        double dotRadius = 0;
        uint32_t dotColor = 0;
    };

    const ParamsSchemaPtr& schema() const override;
    void paint(Canvas& canvas, QSizeF size, const ParamValues& art, const ArtStyle& style,
               int64_t seed) const override;
    static Growth growth(const ParamValues& art, int64_t seed);
    // The plan of a painting; empty for an empty size. Throws for an empty ramp.
    static Plan plan(const ParamValues& art, QSizeF size, const ArtStyle& style, int64_t seed);
};

}  // namespace vd
