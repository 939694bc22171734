/*
 * Turns adjustment amounts into 4x5 matrices and folds them into one, so that a picture needs a
 * single matrix pass. The list is written outermost first and folded from its back, so its order
 * decides the result. Nothing is clamped between steps, and the alpha row stays that of the
 * identity in each builder.
 */
#include "engine/adjustment/color_matrix.h"

#include "layers/adjustments/image_adjustments.h"

#include <cmath>
#include <numbers>

namespace vd {
namespace {

// Indices 4, 9 and 14 are the fifth column of the red, green and blue rows.
ColorMatrix offsets(double red, double green, double blue) {
    ColorMatrix m = kIdentityColorMatrix;
    m[4] = red;
    m[9] = green;
    m[14] = blue;
    return m;
}

}  // namespace

ColorMatrix brightnessMatrix(double amount) {
    if (amount == 0) return kIdentityColorMatrix;
    return offsets(255 * amount, 255 * amount, 255 * amount);
}

ColorMatrix contrastMatrix(double amount) {
    if (amount == 0) return kIdentityColorMatrix;
    // The offset holds level 128 still: amount 0.5 gives gain 1.5 and offset -64, and 128 * 1.5 -
    // 64 = 128.
    const double gain = 1 + amount, offset = 128 * (1 - gain);
    ColorMatrix m = offsets(offset, offset, offset);
    m[0] = m[6] = m[12] = gain;
    return m;
}

ColorMatrix saturationMatrix(double amount) {
    if (amount == 0) return kIdentityColorMatrix;
    const double s = 1 + amount;
    constexpr double kLuma[3] = {0.2126, 0.7152, 0.0722};
    ColorMatrix m = kIdentityColorMatrix;
    // Each row sums to 1, so greys keep their level. At amount -1, s is 0 and all three rows
    // become the luma weights, which gives a grey picture.
    for (int row = 0; row < 3; ++row)
        for (int col = 0; col < 3; ++col) m[5 * row + col] = kLuma[col] * (1 - s) + (row == col ? s : 0);
    return m;
}

ColorMatrix hueMatrix(double degrees) {
    if (degrees == 0) return kIdentityColorMatrix;
    const double theta = degrees * std::numbers::pi / 180, c = std::cos(theta), s = std::sin(theta);
    // Here too each colour row sums to 1 at any angle, as the cosine and sine terms cancel across
    // it, so greys do not shift.
    return {0.213 + 0.787 * c - 0.213 * s,
            0.715 - 0.715 * c - 0.715 * s,
            0.072 - 0.072 * c + 0.928 * s,
            0,
            0,
            0.213 - 0.213 * c + 0.143 * s,
            0.715 + 0.285 * c + 0.140 * s,
            0.072 - 0.072 * c - 0.283 * s,
            0,
            0,
            0.213 - 0.213 * c - 0.787 * s,
            0.715 - 0.715 * c + 0.715 * s,
            0.072 + 0.928 * c + 0.072 * s,
            0,
            0,
            0,
            0,
            0,
            1,
            0};
}

ColorMatrix temperatureMatrix(double amount) {
    if (amount == 0) return kIdentityColorMatrix;
    return offsets(60 * amount, 0, -60 * amount);
}

ColorMatrix tintMatrix(double amount) {
    if (amount == 0) return kIdentityColorMatrix;
    // The three offsets sum to zero: amount 1 moves red and blue up by 20 and green down by 40.
    return offsets(20 * amount, -40 * amount, 20 * amount);
}

ColorMatrix multiplyColorMatrices(const ColorMatrix& a, const ColorMatrix& b) {
    ColorMatrix out{};
    for (int i = 0; i < 4; ++i)
        for (int j = 0; j < 5; ++j) {
            // Acts as if b had a fifth row 0 0 0 0 1, so a's own offset joins a's gains times b's
            // offsets. Contrast 0.5 over brightness 0.1 gives a red offset of -64 + 1.5 * 25.5 =
            // -25.75.
            double sum = j == 4 ? a[5 * i + 4] : 0;
            for (int k = 0; k < 4; ++k) sum += a[5 * i + k] * b[5 * k + j];
            out[5 * i + j] = sum;
        }
    return out;
}

ColorMatrix composeColorMatrices(const std::vector<ColorMatrix>& matrices) {
    if (matrices.empty()) return kIdentityColorMatrix;
    ColorMatrix result = matrices.back();
    // Starts from the last matrix and puts each earlier one outside the result so far.
    for (auto it = matrices.rbegin() + 1; it != matrices.rend(); ++it) result = multiplyColorMatrices(*it, result);
    return result;
}

ColorMatrix composedMatrixFor(const ImageAdjustments& adjustments, bool includeHueSat) {
    // Listed first, brightness applies last, so the contrast gain does not scale its offset.
    std::vector<ColorMatrix> matrices{brightnessMatrix(adjustments.brightness)};
    if (includeHueSat) {
        matrices.push_back(saturationMatrix(adjustments.saturation));
        matrices.push_back(hueMatrix(adjustments.hueShift));
    }
    matrices.push_back(contrastMatrix(adjustments.contrast));
    matrices.push_back(temperatureMatrix(adjustments.temperature));
    matrices.push_back(tintMatrix(adjustments.tint));
    return composeColorMatrices(matrices);
}

}  // namespace vd
