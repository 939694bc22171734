// Hashing and exact comparison of points for value types holding geometry.
#pragma once

#include "framework/values/hash_combine.h"

#include <QPointF>

#include <cstddef>
#include <functional>

namespace vd {

inline size_t hashPoint(QPointF p) {
    return hashCombine(std::hash<double>{}(p.x()), std::hash<double>{}(p.y()));
}

// Exact, coordinate by coordinate (QPointF's own == is fuzzy); NaN never equals.
inline bool samePoint(QPointF a, QPointF b) { return a.x() == b.x() && a.y() == b.y(); }

}  // namespace vd
