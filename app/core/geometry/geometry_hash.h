// Hash mixing for the geometry values (boost-style combine).
#pragma once

#include <QPointF>

#include <cstddef>
#include <functional>

namespace vd::geometry_detail {

inline size_t mixHash(size_t seed, size_t value) {
    return seed ^ (value + 0x9e3779b97f4a7c15ULL + (seed << 6) + (seed >> 2));
}

inline size_t hashPoint(QPointF p) {
    return mixHash(std::hash<double>{}(p.x()), std::hash<double>{}(p.y()));
}

// Exact, coordinate by coordinate (QPointF's own == is fuzzy); NaN never equals.
inline bool samePoint(QPointF a, QPointF b) { return a.x() == b.x() && a.y() == b.y(); }

}  // namespace vd::geometry_detail
