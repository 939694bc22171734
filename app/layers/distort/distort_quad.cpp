/*
 * Moves a distort quad between its stored fractions, positions in a real box, JSON and text, and
 * classifies its shape. The corner order of corners(), clockwise from top-left with y pointing
 * down, is shared by the mapping, the tests and the list format, so changing it would alter saved
 * lists as well as geometry.
 */
#include "layers/distort/distort_quad.h"

#include "core/geometry/geometry_hash.h"
#include "framework/values/json_number.h"
#include "core/json/layer_read_error.h"

#include <nlohmann/json.hpp>

#include <cmath>
#include <stdexcept>

namespace vd {
namespace {

QPointF finite(QPointF p) {
    if (!std::isfinite(p.x()) || !std::isfinite(p.y()))
        throw std::invalid_argument("DistortQuad: corners must be finite");
    return p;
}

std::string pointText(QPointF p) {
    return "QPointF(" + jsonDouble(p.x()).dump() + ", " + jsonDouble(p.y()).dump() + ")";
}

}  // namespace

DistortQuad DistortQuad::copyWith(std::optional<QPointF> tl, std::optional<QPointF> tr, std::optional<QPointF> br,
                                  std::optional<QPointF> bl) const {
    // Just the corners passed in are checked; those kept from this quad are copied as they are.
    return DistortQuad{tl ? finite(*tl) : topLeft, tr ? finite(*tr) : topRight, br ? finite(*br) : bottomRight,
                       bl ? finite(*bl) : bottomLeft};
}

std::array<QPointF, 4> DistortQuad::toLocalCorners(const QRectF& rect) const {
    std::array<QPointF, 4> local = corners();
    // Fractions scale by the box's size and then shift by its origin: x 0.25 in a box at left 10
    // with width 200 becomes 60.
    for (QPointF& p : local) p = QPointF(rect.left() + p.x() * rect.width(), rect.top() + p.y() * rect.height());
    return local;
}

bool DistortQuad::isIdentity() const {
    constexpr double kTolerance = 0.0001;
    const std::array<QPointF, 4> mine = corners();
    const std::array<QPointF, 4> identity = DistortQuad{}.corners();
    for (size_t i = 0; i < 4; ++i) {
        // The negated comparison also rejects NaN, for which a plain >= test would be false and
        // let the coordinate pass as identity.
        if (!(std::abs(mine[i].x() - identity[i].x()) < kTolerance)) return false;
        if (!(std::abs(mine[i].y() - identity[i].y()) < kTolerance)) return false;
    }
    return true;
}

bool DistortQuad::isConvex() const {
    const std::array<QPointF, 4> c = corners();
    int positive = 0;
    for (size_t i = 0; i < 4; ++i) {
        const QPointF a = c[i], b = c[(i + 1) % 4], d = c[(i + 2) % 4];
        // Cross product of two successive edges: its sign tells which way the outline turns at b.
        // The plain unit box gives 1 at each corner.
        const double z = (b.x() - a.x()) * (d.y() - b.y()) - (b.y() - a.y()) * (d.x() - b.x());
        // A near-zero turn means three corners in a line or two that coincide, which rules out
        // convexity whatever the other turns are.
        if (std::abs(z) < 1e-9) return false;
        if (z > 0) ++positive;
    }
    // Zero positive turns is a mirrored quad and still convex. Swapping the two bottom corners of
    // the unit box gives turns 1, -1, -1, 1, so two are positive and the crossed shape is refused.
    return positive == 0 || positive == 4;
}

bool DistortQuad::operator==(const DistortQuad& other) const {
    return samePoint(topLeft, other.topLeft) && samePoint(topRight, other.topRight) &&
           samePoint(bottomRight, other.bottomRight) && samePoint(bottomLeft, other.bottomLeft);
}

size_t DistortQuad::hash() const {
    size_t h = hashPoint(topLeft);
    for (QPointF p : {topRight, bottomRight, bottomLeft}) h = hashCombine(h, hashPoint(p));
    return h;
}

std::string DistortQuad::toString() const {
    return "DistortQuad(" + pointText(topLeft) + ", " + pointText(topRight) + ", " + pointText(bottomRight) + ", " +
           pointText(bottomLeft) + ")";
}

Json DistortQuad::toList() const {
    Json list = Json::array();
    for (QPointF p : corners()) {
        list.push_back(jsonDouble(p.x()));
        list.push_back(jsonDouble(p.y()));
    }
    return list;
}

DistortQuad DistortQuad::fromList(const Json& list) {
    if (!list.is_array()) throw LayerTypeError("DistortQuad: the quad must be a list");
    std::array<double, 8> v{};
    for (size_t i = 0; i < v.size(); ++i) {
        // Length is checked entry by entry, so a short list with a bad value early on reports the
        // bad value, not its length.
        if (i >= list.size()) throw LayerIndexError("DistortQuad: the quad needs eight numbers");
        const std::optional<double> number = finiteNumber(list[i]);
        if (!number) throw LayerTypeError("DistortQuad: corners must be finite numbers");
        v[i] = *number;
    }
    return DistortQuad{{v[0], v[1]}, {v[2], v[3]}, {v[4], v[5]}, {v[6], v[7]}};
}

}  // namespace vd
