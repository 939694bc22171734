/*
 * Turns a gradient described in box fractions into a QLinearGradient in the coordinates of a given
 * box.
 */
#include "core/theme/linear_gradient_style.h"

#include "framework/canvas/to_qcolor.h"
#include "framework/values/argb.h"

namespace vd {

LinearGradientStyle LinearGradientStyle::horizontal(std::vector<uint32_t> colors) {
    // The empty stops make effectiveStops space the colours evenly.
    return LinearGradientStyle{{0.0, 0.5}, {1.0, 0.5}, std::move(colors), {}};
}

LinearGradientStyle LinearGradientStyle::vertical(std::vector<uint32_t> colors, std::vector<double> stops) {
    return LinearGradientStyle{{0.5, 0.0}, {0.5, 1.0}, std::move(colors), std::move(stops)};
}

std::vector<double> LinearGradientStyle::evenStops(std::size_t count) {
    std::vector<double> even;
    // Three positions give 0, 0.5 and 1. A single one is handled apart because count - 1 would
    // divide by zero.
    for (std::size_t i = 0; i < count; ++i)
        even.push_back(count == 1 ? 0.0 : static_cast<double>(i) / static_cast<double>(count - 1));
    return even;
}

std::vector<double> LinearGradientStyle::effectiveStops() const {
    // Stops whose count differs from the colours are ignored as a whole, which keeps positions[i]
    // in toQGradient within range.
    return stops.size() == colors.size() ? stops : evenStops(colors.size());
}

QLinearGradient LinearGradientStyle::toQGradient(const QRectF& box) const {
    const auto at = [&](QPointF fraction) {
        return QPointF(box.left() + fraction.x() * box.width(), box.top() + fraction.y() * box.height());
    };
    QLinearGradient gradient(at(begin), at(end));
    const std::vector<double> positions = effectiveStops();
    for (std::size_t i = 0; i < colors.size(); ++i) gradient.setColorAt(positions[i], toQColor(colors[i]));
    return gradient;
}

}  // namespace vd
