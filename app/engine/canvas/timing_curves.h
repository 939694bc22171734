// The cubic Bézier timing functions of the canvas animations, as CSS defines them.
#pragma once

#include <QEasingCurve>

namespace vd {

const QEasingCurve& easeOutCurve();       // (0, 0), (0.58, 1)
const QEasingCurve& easeOutCubicCurve();  // (0.215, 0.61), (0.355, 1)
const QEasingCurve& easeOutBackCurve();   // (0.175, 0.885), (0.32, 1.275): overshoots, then settles

}  // namespace vd
