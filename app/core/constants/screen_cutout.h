// The camera cut-outs of device screens: a pill-shaped island, a punch hole and the
// cover-screen camera of a foldable.
#pragma once

#include <QPainterPath>
#include <QRectF>

#include <string>

namespace vd {

enum class ScreenCutout { none, island, punchHole, duoCover };

// "ScreenCutout." followed by the value's name.
std::string screenCutoutText(ScreenCutout cutout);

// The cut-out's outline on `screen`; the circles are placed by fractions of the width.
QPainterPath screenCutoutPath(ScreenCutout cutout, const QRectF& screen);

}  // namespace vd
