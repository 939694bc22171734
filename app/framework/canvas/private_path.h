// Paths that a recording shares between the threads that play it.
#pragma once

#include <QPainterPath>
#include <QRectF>

namespace vd {

// A path that shares no data with path. QPainter keeps caches inside a path's shared data,
// and a recording is replayed on any thread: each replay draws its own copy.
QPainterPath privatePathCopy(const QPainterPath& path);

// The box of the path's points, read without touching the path's cached bounds (which another
// thread may be filling in).
QRectF pointBoundsOf(const QPainterPath& path);

}  // namespace vd
