// How numbers read inside the messages of the filter wire readers.
#pragma once

#include <string>

namespace vd {

// A finite whole number without a decimal point (3, -180, 1000); any other number in the
// shortest decimal text that reads back to the same double (0.25, 1e+300, NaN).
std::string wireNumberText(double value);

}  // namespace vd
