/*
 * Holds the work behind the scene and texture types: decoding a picture into plain bytes, reading
 * colours from it, measuring the model's box and guessing which material is a screen. A texture is
 * filled once in fromImage and is constant from then on, and the samplers and measurements only
 * read, so threads can share them without a lock. The one changing value is the atomic serial
 * counter.
 */
#include "engine/render3d/scene3d.h"

#include <QString>

#include <algorithm>
#include <atomic>
#include <cmath>

namespace vd {

uint64_t nextRender3dSerial() {
    static std::atomic<uint64_t> counter{0};
    // The first serial is 1, which keeps 0, the default of the fields, for objects that were never
    // given one. Textures and scenes draw from the same counter.
    return ++counter;
}

namespace {

int clampedTexel(double coordinate, int size) {
    // A coordinate of 1 would land one past the end: with size 4, floor(1 × 4) is 4 and is clamped
    // to 3. The size must be at least 1.
    return std::clamp(static_cast<int>(std::floor(coordinate * size)), 0, size - 1);
}

}  // namespace

void TexturePixels::sampleRgb(int out[3], double u, double v) const {
    u = std::clamp(u, 0.0, 1.0);
    v = std::clamp(v, 0.0, 1.0);
    const uint8_t* p = rgba.data() + (static_cast<size_t>(clampedTexel(v, height)) * width + clampedTexel(u, width)) * 4;
    out[0] = p[0];
    out[1] = p[1];
    out[2] = p[2];
}

void TexturePixels::sampleRgbBilinear(int out[3], double u, double v) const {
    u = std::clamp(u, 0.0, 1.0);
    v = std::clamp(v, 0.0, 1.0);
    // Texel centres lie at half steps, hence the − 0.5. With width 4, u = 0.5 gives fx = 1.5, an
    // even mix of texels 1 and 2.
    const double fx = u * width - 0.5;
    const double fy = v * height - 0.5;
    const int x0 = static_cast<int>(std::floor(fx));
    const int y0 = static_cast<int>(std::floor(fy));
    const double a = fx - x0;
    const double b = fy - y0;
    // At the border both neighbours fall on the same texel: u = 0 gives x0 = −1, and −1 and 0 both
    // become 0, so the edge colour is held and not wrapped.
    const int cx0 = std::clamp(x0, 0, width - 1), cx1 = std::clamp(x0 + 1, 0, width - 1);
    const int cy0 = std::clamp(y0, 0, height - 1), cy1 = std::clamp(y0 + 1, 0, height - 1);
    auto at = [&](int x, int y, int c) { return static_cast<double>(rgba[(static_cast<size_t>(y) * width + x) * 4 + c]); };
    for (int c = 0; c < 3; ++c) {
        const double value = (1 - a) * (1 - b) * at(cx0, cy0, c) + a * (1 - b) * at(cx1, cy0, c) +
                             (1 - a) * b * at(cx0, cy1, c) + a * b * at(cx1, cy1, c);
        // The four weights add up to 1, so the result stays within 0 … 255 without a clamp.
        out[c] = static_cast<int>(std::round(value));
    }
}

std::shared_ptr<const TexturePixels> TexturePixels::fromImage(const QImage& image) {
    if (image.isNull() || image.width() <= 0 || image.height() <= 0) return nullptr;
    const QImage rgbaImage = image.convertToFormat(QImage::Format_RGBA8888_Premultiplied);
    auto texture = std::make_shared<TexturePixels>();
    texture->width = rgbaImage.width();
    texture->height = rgbaImage.height();
    texture->serial = nextRender3dSerial();
    texture->rgba.resize(static_cast<size_t>(texture->width) * texture->height * 4);
    // Copied row by row because a QImage sets its own line stride, while the samplers count on
    // rows of exactly width × 4 bytes.
    for (int y = 0; y < texture->height; ++y)
        std::copy_n(rgbaImage.constScanLine(y), static_cast<size_t>(texture->width) * 4,
                    texture->rgba.data() + static_cast<size_t>(y) * texture->width * 4);
    return texture;
}

std::array<double, 3> Scene3D::center() const {
    return {(boundsMin[0] + boundsMax[0]) * 0.5, (boundsMin[1] + boundsMax[1]) * 0.5,
            (boundsMin[2] + boundsMax[2]) * 0.5};
}

double Scene3D::boundingRadius() const {
    const double a = (boundsMax[0] - boundsMin[0]) * 0.5;
    const double b = (boundsMax[1] - boundsMin[1]) * 0.5;
    const double c = (boundsMax[2] - boundsMin[2]) * 0.5;
    // The length of the half diagonal: a box of 2 × 4 × 4 has halves 1, 2 and 2 and gives 3.
    return std::sqrt(a * a + b * b + c * c);
}

std::optional<int> Scene3D::guessScreenMaterialIndex() const {
    static const char* const kWords[] = {"screen", "display", "wallpaper", "lcd", "oled", "lockscreen", "homescreen"};
    for (size_t i = 0; i < materials.size(); ++i) {
        const QString name = QString::fromStdString(materials[i].name).toLower();
        // Matches anywhere in the name, so "Phone_Screen.001" counts. The order of materials
        // decides, not that of the words: with "display" before "screen", the index of "display"
        // is returned.
        for (const char* word : kWords)
            if (name.contains(QLatin1String(word))) return static_cast<int>(i);
    }
    return std::nullopt;
}

}  // namespace vd
