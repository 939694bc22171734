// Free distort: where the four corners of a layer's box go, as fractions of the box
// ((0, 0) its top-left, (1, 1) its bottom-right; values outside 0..1 allowed).
#pragma once

#include "framework/values/json.h"

#include <QPointF>
#include <QRectF>

#include <array>
#include <cstddef>
#include <optional>
#include <string>

namespace vd {

struct DistortQuad {
    QPointF topLeft{0, 0};
    QPointF topRight{1, 0};
    QPointF bottomRight{1, 1};
    QPointF bottomLeft{0, 1};

    // Throws std::invalid_argument for a non-finite coordinate.
    DistortQuad copyWith(std::optional<QPointF> topLeft = std::nullopt, std::optional<QPointF> topRight = std::nullopt,
                         std::optional<QPointF> bottomRight = std::nullopt,
                         std::optional<QPointF> bottomLeft = std::nullopt) const;

    std::array<QPointF, 4> corners() const { return {topLeft, topRight, bottomRight, bottomLeft}; }
    // Each corner laid over `rect`.
    std::array<QPointF, 4> toLocalCorners(const QRectF& rect) const;

    // Every coordinate within (strictly) 0.0001 of the identity quad's.
    bool isIdentity() const;
    // All four turns of one sign, none of them (nearly) zero.
    bool isConvex() const;

    // Exact comparison of the corners (QPointF's own == is fuzzy), so not defaulted.
    bool operator==(const DistortQuad& other) const;
    size_t hash() const;
    std::string toString() const;

    // [tlx, tly, trx, try, brx, bry, blx, bly].
    Json toList() const;
    // Entries 0 to 7 must be finite numbers (LayerTypeError); a shorter list is a
    // LayerIndexError; later entries are ignored.
    static DistortQuad fromList(const Json& list);
};

}  // namespace vd
