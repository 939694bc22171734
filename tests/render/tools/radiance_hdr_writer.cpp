#include "radiance_hdr_writer.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <fstream>
#include <stdexcept>

namespace vd::test {
namespace {

// The run-length scanline layout only exists for widths in this range.
constexpr int kMinRleWidth = 8;
constexpr int kMaxRleWidth = 0x7fff;
constexpr int kMaxLiteralRun = 128;

std::array<uint8_t, 4> toRgbe(const glm::vec3& c) {
    const float v = std::max({c.r, c.g, c.b});
    if (v < 1e-32f) return {0, 0, 0, 0};
    int exponent = 0;
    const float scale = std::frexp(v, &exponent) * 256.0f / v;
    return {static_cast<uint8_t>(std::max(c.r, 0.0f) * scale), static_cast<uint8_t>(std::max(c.g, 0.0f) * scale),
            static_cast<uint8_t>(std::max(c.b, 0.0f) * scale), static_cast<uint8_t>(exponent + 128)};
}

void writeScanline(std::ofstream& out, const glm::vec3* row, int width) {
    std::vector<std::array<uint8_t, 4>> rgbe(width);
    std::transform(row, row + width, rgbe.begin(), toRgbe);
    const char header[4] = {2, 2, static_cast<char>(width >> 8), static_cast<char>(width & 0xff)};
    out.write(header, 4);
    for (int channel = 0; channel < 4; ++channel) {
        for (int start = 0; start < width; start += kMaxLiteralRun) {
            const int count = std::min(kMaxLiteralRun, width - start);
            out.put(static_cast<char>(count));
            for (int x = start; x < start + count; ++x) out.put(static_cast<char>(rgbe[x][channel]));
        }
    }
}

}  // namespace

void writeRadianceHdr(const std::string& path, int width, int height, const std::vector<glm::vec3>& pixels) {
    if (width < kMinRleWidth || width > kMaxRleWidth || height < 1) throw std::runtime_error("hdr: unsupported size");
    if (pixels.size() != static_cast<size_t>(width) * static_cast<size_t>(height))
        throw std::runtime_error("hdr: pixel count does not match the size");
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    if (!out) throw std::runtime_error("hdr: cannot open " + path);
    out << "#?RADIANCE\nFORMAT=32-bit_rle_rgbe\n\n-Y " << height << " +X " << width << "\n";
    for (int y = 0; y < height; ++y) writeScanline(out, pixels.data() + static_cast<size_t>(y) * width, width);
    if (!out.flush()) throw std::runtime_error("hdr: cannot write " + path);
}

}  // namespace vd::test
