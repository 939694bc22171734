// Font weights in CSS terms (100 to 900) from the scales font systems report.
#pragma once

namespace vd {

// Nearest row of the -1..1 weight table (-0.8 → 100 … 0.62 → 900); a tie goes to the lighter
// weight, and a value that is not a number gives 100.
int cssWeightFromCoreText(double weight);

// An OpenType weight class (1 to 1000) to the nearest CSS step, 100 to 900.
int cssWeightFromOpenType(int weight);

}  // namespace vd
