// The running minimum or maximum of byte lines over a window of 2r+1 samples (van Herk /
// Gil-Werman), at three comparisons per sample whatever the radius.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace vd::kernels {

// Block buffers reused for every line of one pass: made once per pass, never per pixel.
class RunningExtreme {
  public:
    // Windows of 2 radius + 1 samples; each sample is `lanes` consecutive bytes, every byte
    // its own line (a pixel's channels, or a strip of a row when the lines run down columns).
    RunningExtreme(int radius, std::size_t lanes);

    // Replaces count samples at data, data + stride, ... with the maximum (or minimum) of the
    // window around each, in place; samples beyond the line's ends repeat its end samples. The
    // radius is cut to count - 1.
    void apply(std::uint8_t* data, std::ptrdiff_t stride, std::size_t count, bool isMax);

  private:
    std::size_t _radius;
    std::size_t _lanes;
    std::vector<std::uint8_t> _suffix;
    std::vector<std::uint8_t> _nextSuffix;
    std::vector<std::uint8_t> _nextPrefix;
};

// Every row (horizontal) or column of an image of width x height pixels of `channels` bytes,
// rows bytesPerLine apart, through RunningExtreme from one image into another of the same
// layout (or the same one, in place); each channel on its own. Large images are split across
// the worker pool, which also shares out writing a fresh output.
void runningExtremePass(const std::uint8_t* from, std::uint8_t* to, int width, int height, std::ptrdiff_t bytesPerLine,
                        int channels, int radius, bool isMax, bool horizontal);

// Each channel the extreme over the (2 radius + 1)-pixel square around it (clamped to the
// image), for rows [first, last) of the result only, into `to` whose first row is row `first`.
void squareExtreme(const std::uint8_t* from, std::ptrdiff_t fromBytesPerLine, std::uint8_t* to,
                   std::ptrdiff_t toBytesPerLine, int width, int height, int channels, int radius, bool isMax,
                   int first, int last);

// The same in place.
inline void runningExtremePass(std::uint8_t* bits, int width, int height, std::ptrdiff_t bytesPerLine, int channels,
                               int radius, bool isMax, bool horizontal) {
    runningExtremePass(bits, bits, width, height, bytesPerLine, channels, radius, isMax, horizontal);
}

// In place on a packed plane of width x height bytes.
inline void runningExtremePass(std::uint8_t* plane, int width, int height, int radius, bool isMax, bool horizontal) {
    runningExtremePass(plane, plane, width, height, width, 1, radius, isMax, horizontal);
}

}  // namespace vd::kernels
