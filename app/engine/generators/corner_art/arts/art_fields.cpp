/*
 * Reads stored art fields as plain types, bounds numbers, picks ramp colours and builds smooth
 * curves for the corner arts. The readers take a field's position in the art's schema.
 */
#include "engine/generators/corner_art/arts/art_fields.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cmath>
#include <stdexcept>

namespace vd::art {

double number(const ParamValues& art, size_t field) { return art.at(field).get<double>(); }

int64_t integer(const ParamValues& art, size_t field) { return art.at(field).get<int64_t>(); }

bool flag(const ParamValues& art, size_t field) { return art.at(field).get<bool>(); }

size_t choice(const ParamValues& art, size_t field) {
    const std::vector<std::string>& names = art.schema().fields().at(field).values;
    const auto it = std::find(names.begin(), names.end(), art.at(field).get<std::string>());
    // A name that is not in the list falls back to the first choice.
    return it == names.end() ? 0 : static_cast<size_t>(it - names.begin());
}

std::vector<double> numbers(const ParamValues& art, size_t field) {
    std::vector<double> out;
    for (const Json& value : art.at(field)) out.push_back(value.get<double>());
    return out;
}

double clamped(double value, double low, double high) {
    // std::clamp would hand a NaN back unchanged.
    if (std::isnan(value)) return low;
    return std::clamp(value, low, high);
}

void requireRamp(const ArtStyle& style, const char* art) {
    if (style.ramp.empty()) throw std::runtime_error(std::string(art) + " needs at least one ramp colour");
}

// Needs a non-empty ramp, since size() - 1 would wrap around; requireRamp establishes that.
uint32_t rampAt(const ArtStyle& style, size_t index) { return style.ramp[std::min(index, style.ramp.size() - 1)]; }

void appendCatmullRom(QPainterPath& path, const std::vector<QPointF>& q) {
    const size_t k = q.size();
    // Adds one cubic per pair of neighbours, and nothing for fewer than two points. The inner
    // control points lie a sixth of the chord between the surrounding points away: for x = 0, 6,
    // 12 the first segment has controls at 1 and 4.
    for (size_t j = 0; j + 1 < k; ++j) {
        const QPointF& p0 = q[j == 0 ? 0 : j - 1];
        const QPointF& p1 = q[j];
        const QPointF& p2 = q[j + 1];
        const QPointF& p3 = q[std::min(j + 2, k - 1)];
        path.cubicTo(p1 + (p2 - p0) / 6.0, p2 - (p3 - p1) / 6.0, p2);
    }
}

QPainterPath catmullRom(const std::vector<QPointF>& points) {
    QPainterPath path;
    if (points.empty()) return path;
    path.moveTo(points.front());
    appendCatmullRom(path, points);
    return path;
}

}  // namespace vd::art
