#include "hdr_file_fixture.h"

#include <algorithm>
#include <cmath>

namespace vd::test {

std::string hdrHeader(int width, int height) {
    return "#?RADIANCE\nFORMAT=32-bit_rle_rgbe\n\n-Y " + std::to_string(height) + " +X " + std::to_string(width) + "\n";
}

std::vector<uint8_t> hdrFile(int width, int height, const std::vector<Rgbe>& pixels, bool rle) {
    const std::string header = hdrHeader(width, height);
    std::vector<uint8_t> out(header.begin(), header.end());
    for (int y = 0; y < height; ++y) {
        const Rgbe* row = pixels.data() + static_cast<size_t>(y) * width;
        if (!rle) {
            for (int x = 0; x < width; ++x) out.insert(out.end(), row[x].begin(), row[x].end());
            continue;
        }
        out.insert(out.end(), {2, 2, static_cast<uint8_t>(width >> 8), static_cast<uint8_t>(width & 0xFF)});
        for (int plane = 0; plane < 4; ++plane) {
            for (int x = 0; x < width;) {
                // Runs of three or more equal bytes as runs, the rest as literal spans.
                int run = 1;
                while (x + run < width && run < 127 && row[x + run][plane] == row[x][plane]) ++run;
                if (run >= 3) {
                    out.push_back(static_cast<uint8_t>(128 + run));
                    out.push_back(row[x][plane]);
                    x += run;
                    continue;
                }
                auto runAt = [&](int at) {
                    int length = 1;
                    while (at + length < width && length < 3 && row[at + length][plane] == row[at][plane]) ++length;
                    return length;
                };
                int n = 1;
                while (n < 128 && x + n < width && runAt(x + n) < 3) ++n;
                out.push_back(static_cast<uint8_t>(n));
                for (int i = 0; i < n; ++i) out.push_back(row[x + i][plane]);
                x += n;
            }
        }
    }
    return out;
}

Rgbe toRgbe(float r, float g, float b) {
    const float m = std::max({r, g, b});
    if (m < 1e-32f) return {0, 0, 0, 0};
    int e;
    const float f = std::frexp(m, &e) * 256.0f / m;
    return {static_cast<uint8_t>(r * f), static_cast<uint8_t>(g * f), static_cast<uint8_t>(b * f),
            static_cast<uint8_t>(e + 128)};
}

std::vector<uint8_t> hdrFileFromFloats(int width, int height, const std::vector<float>& rgb, bool rle) {
    std::vector<Rgbe> pixels(static_cast<size_t>(width) * height);
    for (size_t i = 0; i < pixels.size(); ++i) pixels[i] = toRgbe(rgb[i * 3], rgb[i * 3 + 1], rgb[i * 3 + 2]);
    return hdrFile(width, height, pixels, rle && width >= 8 && width <= 32767);
}

}  // namespace vd::test
