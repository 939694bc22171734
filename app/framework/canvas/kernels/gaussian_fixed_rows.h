// The small Gaussian blurs in 16-bit fixed point, as OpenCV blurs 8-bit images: the kernel in
// 1/256ths (rounded with the error carried outwards in, so each partial sum stays within half a
// step of the true one), rows summed exactly into 1/256ths of a level, columns summed from the
// high halves of 16-bit products. Sixteen samples a vector against a float path's eight.
#pragma once

#include <cstdint>
#include <vector>

namespace vd::kernels {

// Radii the fixed-point loops are built for: sigma up to 8 / 3.
inline constexpr int kMaxFixedRadius = 8;

// The symmetric half of the kernel for a standard deviation and radius, weights[k] for offsets
// +-k summing to 256 over the whole kernel; empty where 1/256ths cannot carry it (the centre
// alone would weigh 256, or the radius is out of range).
std::vector<std::uint16_t> fixedGaussianKernel(double sigma, int radius);

// out[i] = w0 c[i] + sum_k wk (c[i - k step] + c[i + k step]) for i in [0, count), exactly, in
// 1/256ths of a level; centre has radius samples of `step` before and after it.
void fixedGaussianRow(const std::uint8_t* centre, std::uint16_t* out, int count, const std::vector<std::uint16_t>& w,
                      int step);

// One output row from 2 radius + 1 rows of fixedGaussianRow's results (rows[radius] the
// centre): count bytes, each rounded to the nearest level within 0.03 of the exact sum.
void fixedGaussianColumns(const std::uint16_t* const* rows, std::uint8_t* out, int count,
                          const std::vector<std::uint16_t>& w);

}  // namespace vd::kernels
