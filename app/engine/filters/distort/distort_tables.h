// The per-row and per-column offsets of Shear, Wave and Ripple, and the small texture that
// carries them to the distort program.
#pragma once

#include "engine/filters/distort/distort_mapping.h"

#include <QByteArray>
#include <QImage>

#include <cstdint>
#include <utility>
#include <vector>

namespace vd {

struct CurvePoint;

// The seeded generator of Wave's random wavelengths, amplitudes and phases (Mulberry32).
class WavePrng {
  public:
    explicit WavePrng(std::uint32_t seed) : _state(seed) {}
    // In [0, 1).
    double next();

  private:
    std::uint32_t _state;
};

using OffsetTables = std::pair<std::vector<float>, std::vector<float>>;  // rows, columns

// Offsets are stored at 1/256 pixel, from -32768 to 32767.99609375 (beyond that they clamp), as
// 24-bit numbers around 0x800000 in red, green and blue. At most 8192 texels a texture row.
std::uint32_t offsetCode(double offset);
// The offset a table holds for offset, as the program reads it back.
float storedOffset(double offset);
QByteArray encodeOffsetTable(const std::vector<float>& rowOffsets, const std::vector<float>& columnOffsets,
                             int* width = nullptr, int* height = nullptr);
QImage buildOffsetTable(const std::vector<float>& rowOffsets, const std::vector<float>& columnOffsets);

// The curve's offset at t (0 top of the frame, 1 bottom): cubic Hermite through its points.
double shearOffsetAt(const std::vector<CurvePoint>& points, double t);
std::vector<float> buildShearTable(double width, const std::vector<CurvePoint>& points, int rows);
OffsetTables buildWaveTable(int columns, int generators, int rows, std::uint32_t seed, WaveShape shape,
                            double amplitudeMax, double amplitudeMin, double scaleH, double scaleV,
                            double wavelengthMax, double wavelengthMin);
OffsetTables buildRippleTable(int columns, int rows, double amplitude, double wavelength);

}  // namespace vd
