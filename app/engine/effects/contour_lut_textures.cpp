/*
 * Keeps a small list of contour lookup images, ordered by use and found by their content. Painting
 * code calls ensureLut and then lutFor; both derive the same key from the contour's 256 values, as
 * does lutReady. The list is shared and has no lock.
 */
#include "engine/effects/contour_lut_textures.h"

#include <algorithm>
#include <cmath>

namespace vd {

ContourLutTextures& ContourLutTextures::instance() {
    static ContourLutTextures textures;
    return textures;
}

std::array<std::uint8_t, 256> ContourLutTextures::glossLutValues(const EffectContour& contour, bool antiAliased) {
    const std::array<std::uint8_t, 256> values = contour.lut8();
    if (!antiAliased) return values;
    std::array<std::uint8_t, 256> smoothed{};
    for (int i = 0; i < 256; ++i) {
        int sum = 0;
        // For values running 0, 1, 2, entry 0 sums 0 + 0 + 0 + 1 + 2 = 3, and 3 / 5 = 0.6 rounds
        // to 1.
        for (int k = -2; k <= 2; ++k) sum += values[std::clamp(i + k, 0, 255)];
        smoothed[i] = static_cast<std::uint8_t>(std::lround(sum / 5.0));
    }
    return smoothed;
}

std::string ContourLutTextures::keyOf(const std::array<std::uint8_t, 256>& values) {
    // The values themselves are the key, so different contours that yield the same table share one
    // image and no hash can collide.
    return std::string(values.begin(), values.end());
}

std::optional<QImage> ContourLutTextures::lutFor(const EffectContour& contour, bool antiAliased) {
    const std::string key = keyOf(glossLutValues(contour, antiAliased));
    const auto found = std::find_if(_tables.begin(), _tables.end(), [&](const auto& t) { return t.first == key; });
    if (found == _tables.end()) return std::nullopt;
    // Moves the node to the back without copying it, so the entry returned next is the one just
    // found.
    _tables.splice(_tables.end(), _tables, found);
    return _tables.back().second;
}

// Leaves the order alone: asking whether a table is ready does not keep it from being dropped.
bool ContourLutTextures::lutReady(const EffectContour& contour, bool antiAliased) const {
    const std::string key = keyOf(glossLutValues(contour, antiAliased));
    return std::any_of(_tables.begin(), _tables.end(), [&](const auto& t) { return t.first == key; });
}

void ContourLutTextures::ensureLut(const EffectContour& contour, bool antiAliased) {
    const std::array<std::uint8_t, 256> values = glossLutValues(contour, antiAliased);
    const std::string key = keyOf(values);
    if (std::any_of(_tables.begin(), _tables.end(), [&](const auto& t) { return t.first == key; })) return;
    QImage table(256, 1, QImage::Format_RGBA8888_Premultiplied);
    auto* pixels = table.bits();
    for (int i = 0; i < 256; ++i) {
        std::fill(pixels + 4 * i, pixels + 4 * i + 3, values[i]);
        pixels[4 * i + 3] = 255;
    }
    // The new table goes to the back and the trimming takes from the front, so it cannot drop
    // itself.
    _tables.emplace_back(key, std::move(table));
    while (_tables.size() > kCapacity) _tables.pop_front();
    // Sent after the trimming, and only when a table was added; a table already held returns
    // earlier in silence.
    notifyListeners();
}

void ContourLutTextures::clear() {
    _tables.clear();
}

}  // namespace vd
