// Folding of an angle onto the half turn the angle sliders show.
#pragma once

namespace vd {

// a in degrees onto -90..90 modulo 180: inside the range it is kept, otherwise the remainder
// m of a by 180 (0 <= m < 180) gives m - 180 when above 90, else m. NaN stays NaN.
double foldAngle90(double degrees);

}  // namespace vd
