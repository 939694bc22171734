// A linear gradient laid over a box: ends given as fractions of the box (0,0 top left,
// 1,1 bottom right), ARGB colours and optional stops (even spacing when empty).
#pragma once

#include <QLinearGradient>
#include <QPointF>
#include <QRectF>

#include <cstddef>
#include <cstdint>
#include <vector>

namespace vd {

struct LinearGradientStyle {
    QPointF begin{0.0, 0.5};
    QPointF end{1.0, 0.5};
    std::vector<uint32_t> colors;
    std::vector<double> stops;

    // Left centre to right centre through colors at even spacing.
    static LinearGradientStyle horizontal(std::vector<uint32_t> colors);
    // Top centre to bottom centre.
    static LinearGradientStyle vertical(std::vector<uint32_t> colors, std::vector<double> stops);

    // `count` positions evenly spaced from 0 to 1; a single one sits at 0.
    static std::vector<double> evenStops(std::size_t count);

    // The stop positions actually used: stops, or even spacing over the colours.
    std::vector<double> effectiveStops() const;
    QLinearGradient toQGradient(const QRectF& box) const;

    bool operator==(const LinearGradientStyle&) const = default;
};

}  // namespace vd
