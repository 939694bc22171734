#include "framework/canvas/kernels/running_extreme.h"

#include <algorithm>

namespace vd::kernels {
namespace {

template <bool IsMax>
std::uint8_t pick(std::uint8_t a, std::uint8_t b) {
    if constexpr (IsMax)
        return std::max(a, b);
    else
        return std::min(a, b);
}

template <bool IsMax>
void sweep(std::uint8_t* data, std::ptrdiff_t stride, std::size_t count, std::size_t radius, std::uint8_t* padded,
           std::uint8_t* forward, std::uint8_t* backward) {
    const std::size_t total = count + 2 * radius;
    const std::size_t window = 2 * radius + 1;
    std::fill(padded, padded + radius, data[0]);
    for (std::size_t i = 0; i < count; ++i) padded[radius + i] = data[std::ptrdiff_t(i) * stride];
    std::fill(padded + radius + count, padded + total, data[std::ptrdiff_t(count - 1) * stride]);
    for (std::size_t block = 0; block < total; block += window) {
        const std::size_t end = std::min(block + window, total);
        forward[block] = padded[block];
        for (std::size_t i = block + 1; i < end; ++i) forward[i] = pick<IsMax>(padded[i], forward[i - 1]);
        backward[end - 1] = padded[end - 1];
        for (std::size_t i = end - 1; i > block; --i) backward[i - 1] = pick<IsMax>(padded[i - 1], backward[i]);
    }
    for (std::size_t i = 0; i < count; ++i)
        data[std::ptrdiff_t(i) * stride] = pick<IsMax>(backward[i], forward[i + 2 * radius]);
}

}  // namespace

RunningExtreme::RunningExtreme(std::size_t lineLength, int radius)
    : _radius(std::max(radius, 0)),
      _padded(lineLength + 2 * std::size_t(_radius)),
      _forward(_padded.size()),
      _backward(_padded.size()) {}

void RunningExtreme::apply(std::uint8_t* data, std::ptrdiff_t stride, std::size_t count, bool isMax) {
    const std::size_t radius = std::min<std::size_t>(std::size_t(_radius), count == 0 ? 0 : count - 1);
    if (radius == 0 || count + 2 * radius > _padded.size()) return;
    if (isMax)
        sweep<true>(data, stride, count, radius, _padded.data(), _forward.data(), _backward.data());
    else
        sweep<false>(data, stride, count, radius, _padded.data(), _forward.data(), _backward.data());
}

void runningExtremePass(std::uint8_t* plane, int width, int height, int radius, bool isMax, bool horizontal) {
    if (width < 1 || height < 1) return;
    const std::size_t length = std::size_t(horizontal ? width : height);
    const std::size_t lines = std::size_t(horizontal ? height : width);
    RunningExtreme extreme(length, radius);
    for (std::size_t line = 0; line < lines; ++line) {
        if (horizontal)
            extreme.apply(plane + line * std::size_t(width), 1, length, isMax);
        else
            extreme.apply(plane + line, width, length, isMax);
    }
}

}  // namespace vd::kernels
