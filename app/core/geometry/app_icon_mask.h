// The outline of an app-icon tile for each mask kind, as a path for painting and as SVG
// path text for the tile and border layers of a generated icon.
#pragma once

#include <QPainterPath>
#include <QRectF>

#include <string>

namespace vd {

enum class AppIconMaskKind { squircle, circle, roundedRect, teardrop, fullBleed };

// "AppIconMaskKind." followed by the value's name.
std::string appIconMaskKindText(AppIconMaskKind kind);

// The tile outline in `rect`; empty for an empty rectangle.
QPainterPath appIconMaskPath(const QRectF& rect, AppIconMaskKind kind);

// The squircle with corner radius `radiusFraction` (the studio's 0.29 by default) of the
// shortest side and the given smoothness.
QPainterPath appIconSquirclePath(const QRectF& rect, double smoothness, double radiusFraction = 0.29);

// SVG path text of the outline of a square icon of `side`, inset by `inset` on every side.
std::string appIconMaskSvgPathD(AppIconMaskKind kind, double side, double inset);

}  // namespace vd
