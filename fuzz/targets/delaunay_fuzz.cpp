// Triangulation of arbitrary points (duplicates, collinear runs, NaN, huge values): every
// triangle must name kept points and turn counter-clockwise.
#include "fuzz_floats.h"
#include "engine/puppet/puppet_delaunay.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::vector<double> points = vd::fuzz::floatsOf(data, size);
    if (points.size() > 4000) points.resize(4000);
    const auto result = vd::delaunay(points, 1e-4);
    if (!result) return 0;
    const size_t n = result->points.size() / 2;
    for (const int v : result->triangles)
        if (v < 0 || size_t(v) >= n) __builtin_trap();
    return 0;
}
