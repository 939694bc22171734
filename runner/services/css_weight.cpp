#include "runner/services/css_weight.h"

#include <algorithm>
#include <cmath>

namespace vd {

namespace {

struct WeightRow {
    double coreText;
    int css;
};

constexpr WeightRow kWeightTable[] = {{-0.8, 100}, {-0.6, 200}, {-0.4, 300}, {0.0, 400}, {0.23, 500},
                                      {0.3, 600},  {0.4, 700},  {0.56, 800}, {0.62, 900}};

}  // namespace

int cssWeightFromCoreText(double weight) {
    if (std::isnan(weight)) return 100;
    const WeightRow* kept = &kWeightTable[0];
    for (const WeightRow& row : kWeightTable) {
        // Strictly nearer only, so a tie keeps the lighter row.
        if (std::abs(row.coreText - weight) < std::abs(kept->coreText - weight)) kept = &row;
    }
    return kept->css;
}

int cssWeightFromOpenType(int weight) {
    const int step = static_cast<int>(std::lround(weight / 100.0)) * 100;
    return std::clamp(step, 100, 900);
}

}  // namespace vd
