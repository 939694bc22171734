#include "generators/generator/pixel_loops.h"

#include "framework/canvas/kernels/band_runner.h"

namespace vd::gen {

void forEachRow(int height, int64_t costPerRow, const std::function<void(int y)>& row) {
    kernels::forEachBand(height, costPerRow, [&](int begin, int end) {
        for (int y = begin; y < end; ++y) row(y);
    });
}

}  // namespace vd::gen
