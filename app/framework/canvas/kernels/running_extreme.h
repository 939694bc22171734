// The running minimum or maximum of byte lines over a window of 2r+1 samples (van Herk /
// Gil-Werman), at three comparisons per sample whatever the radius.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace vd::kernels {

// Line buffers reused for every line of one pass: made once per pass, never per pixel.
class RunningExtreme {
  public:
    // lineLength samples per line at most, windows of 2 radius + 1.
    RunningExtreme(std::size_t lineLength, int radius);

    // Replaces count samples at data, data + stride, ... with the maximum (or minimum) of the
    // window around each; samples beyond the line's ends repeat its end samples.
    void apply(std::uint8_t* data, std::ptrdiff_t stride, std::size_t count, bool isMax);

  private:
    int _radius;
    std::vector<std::uint8_t> _padded;
    std::vector<std::uint8_t> _forward;
    std::vector<std::uint8_t> _backward;
};

// Every row (horizontal) or column of a width x height plane through RunningExtreme, in place;
// the radius is cut to the line length - 1.
void runningExtremePass(std::uint8_t* plane, int width, int height, int radius, bool isMax, bool horizontal);

}  // namespace vd::kernels
