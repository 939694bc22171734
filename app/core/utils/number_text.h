// Numbers as text: in the messages of the filter wire readers, and in the ECMAScript form that
// the signatures of generated pictures use.
#pragma once

#include <string>

namespace vd {

// A finite whole number without a decimal point (3, -180, 1000); any other number in the
// shortest decimal text that reads back to the same double (0.25, 1e+300, NaN).
std::string wireNumberText(double value);

// The ECMAScript number-to-string form: the shortest digits that read back to the same double,
// in plain notation from 1e-6 up to below 1e21 (0.18, 100, 0.000001) and in exponent notation
// outside it with an unpadded exponent (1e-7, 1.5e+21). Whole numbers carry no ".0".
std::string ecmaNumberText(double value);

}  // namespace vd
