// Hashing and exact comparison of points for value types holding geometry.
#pragma once

#include "framework/values/hash_combine.h"

#include <QPointF>

#include <cstddef>

namespace vd {

inline size_t hashPoint(QPointF p) {
    return hashCombine(hashDouble(p.x()), hashDouble(p.y()));
}

// Exact, coordinate by coordinate (QPointF's own == is fuzzy); NaN never equals.
inline bool samePoint(QPointF a, QPointF b) {
    return a.x() == b.x() && a.y() == b.y();
}

}  // namespace vd
