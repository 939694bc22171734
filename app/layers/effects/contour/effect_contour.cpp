#include "layers/effects/contour/effect_contour.h"

#include "framework/values/hash_combine.h"
#include "framework/values/json_number.h"
#include "layers/effects/contour/contour_preset.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cmath>
#include <functional>
#include <set>
#include <sstream>

namespace vd {
namespace {

std::string numberText(double value) {
    std::ostringstream out;
    out << value;
    return out.str();
}

double round4(double value) {
    return std::round(value * 10000.0) / 10000.0;
}

// The points cut at interior corners; a corner ends one run and starts the next.
std::vector<std::vector<ContourPoint>> runsOf(const std::vector<ContourPoint>& points) {
    std::vector<std::vector<ContourPoint>> runs;
    std::vector<ContourPoint> current{points.front()};
    for (size_t i = 1; i < points.size(); ++i) {
        current.push_back(points[i]);
        if (points[i].corner || i + 1 == points.size()) {
            runs.push_back(current);
            current = {points[i]};
        }
    }
    return runs;
}

// Second derivatives of a natural cubic spline through the run (zero at both ends).
std::vector<double> naturalSeconds(const std::vector<ContourPoint>& run) {
    const size_t n = run.size();
    std::vector<double> m(n, 0.0);
    if (n <= 2) return m;
    std::vector<double> a(n), b(n), c(n), r(n);
    for (size_t j = 1; j + 1 < n; ++j) {
        const double h0 = run[j].x - run[j - 1].x;
        const double h1 = run[j + 1].x - run[j].x;
        a[j] = h0;
        b[j] = 2.0 * (h0 + h1);
        c[j] = h1;
        r[j] = 6.0 * ((run[j + 1].y - run[j].y) / h1 - (run[j].y - run[j - 1].y) / h0);
    }
    for (size_t j = 2; j + 1 < n; ++j) {
        const double factor = a[j] / b[j - 1];
        b[j] -= factor * c[j - 1];
        r[j] -= factor * r[j - 1];
    }
    m[n - 2] = r[n - 2] / b[n - 2];
    for (size_t j = n - 2; j-- > 1;) m[j] = (r[j] - c[j] * m[j + 1]) / b[j];
    return m;
}

double evalRun(const std::vector<ContourPoint>& run, const std::vector<double>& m, double t) {
    const size_t n = run.size();
    size_t i = 0;
    while (i + 2 < n && t > run[i + 1].x) ++i;
    const ContourPoint& p = run[i];
    const ContourPoint& q = run[i + 1];
    const double h = q.x - p.x;
    if (h <= 0) return q.y;
    const double bb = q.x - t;
    const double aa = t - p.x;
    const double value = m[i] * bb * bb * bb / (6 * h) + m[i + 1] * aa * aa * aa / (6 * h) +
                         (p.y / h - m[i] * h / 6) * bb + (q.y / h - m[i + 1] * h / 6) * aa;
    return std::clamp(value, 0.0, 1.0);
}

}  // namespace

size_t ContourPoint::hash() const {
    return hashCombine(hashCombine(hashDouble(x), hashDouble(y)), corner ? 1 : 0);
}

std::string ContourPoint::toString() const {
    return "ContourPoint(" + numberText(x) + ", " + numberText(y) + (corner ? ", corner" : "") + ")";
}

EffectContour::EffectContour(std::vector<ContourPoint> points, std::optional<std::string> id)
    : _points(normalise(std::move(points))), _id(std::move(id)) {}

const EffectContour& EffectContour::linear() {
    static const EffectContour contour({{0, 0}, {1, 1}}, std::string("linear"));
    return contour;
}

std::vector<ContourPoint> EffectContour::normalise(std::vector<ContourPoint> points) {
    std::vector<ContourPoint> finite;
    finite.reserve(points.size());
    for (const ContourPoint& p : points) {
        if (!std::isfinite(p.x) || !std::isfinite(p.y)) continue;
        // Held at the precision they are stored with, so points that would merge when saved merge now
        // and a reopened contour is the one that was saved.
        finite.push_back({round4(std::clamp(p.x, 0.0, 1.0)) + 0.0, round4(std::clamp(p.y, 0.0, 1.0)) + 0.0, p.corner});
    }
    std::stable_sort(finite.begin(), finite.end(), [](const auto& l, const auto& r) { return l.x < r.x; });
    std::vector<ContourPoint> kept;
    for (const ContourPoint& p : finite)
        if (kept.empty() || p.x > kept.back().x) kept.push_back(p);
    if (kept.empty()) return {{0, 0}, {1, 1}};
    if (kept.front().x > 0) kept.insert(kept.begin(), ContourPoint{0, kept.front().y, false});
    if (kept.back().x < 1) kept.push_back(ContourPoint{1, kept.back().y, false});
    return kept;
}

bool EffectContour::isLinear() const {
    return _points.size() == 2 && _points.front().y == 0.0 && _points.back().y == 1.0;
}

EffectContour EffectContour::withPresetId(std::optional<std::string> id) const {
    return EffectContour(Trusted{}, _points, std::move(id));
}

double EffectContour::evaluate(double t) const {
    t = std::isnan(t) ? 0.0 : std::clamp(t, 0.0, 1.0);
    for (const auto& run : runsOf(_points))
        if (run.back().x >= t) return evalRun(run, naturalSeconds(run), t);
    return _points.back().y;
}

std::array<uint8_t, 256> EffectContour::lut8() const {
    const auto runs = runsOf(_points);
    std::vector<std::vector<double>> seconds;
    for (const auto& run : runs) seconds.push_back(naturalSeconds(run));
    std::array<uint8_t, 256> table{};
    for (int i = 0; i < 256; ++i) {
        const double t = i / 255.0;
        double value = _points.back().y;
        for (size_t r = 0; r < runs.size(); ++r) {
            if (runs[r].back().x >= t) {
                value = evalRun(runs[r], seconds[r], t);
                break;
            }
        }
        table[i] = static_cast<uint8_t>(std::lround(value * 255.0));
    }
    return table;
}

size_t EffectContour::hash() const {
    size_t seed = _id ? std::hash<std::string>{}(*_id) : 0x51ed27u;
    for (const ContourPoint& p : _points) seed = hashCombine(seed, p.hash());
    return seed;
}

std::string EffectContour::toString() const {
    std::string text = "EffectContour(" + _id.value_or("custom") + ", [";
    for (size_t i = 0; i < _points.size(); ++i) text += (i ? ", " : "") + _points[i].toString();
    return text + "])";
}

Json EffectContour::toJson() const {
    Json pts = Json::array();
    for (const ContourPoint& p : _points) {
        pts.push_back(jsonDouble(round4(p.x)));
        pts.push_back(jsonDouble(round4(p.y)));
    }
    Json json = Json::object();
    json["pts"] = std::move(pts);
    Json corners = Json::array();
    for (size_t i = 1; i + 1 < _points.size(); ++i)
        if (_points[i].corner) corners.push_back(i);
    if (!corners.empty()) json["c"] = std::move(corners);
    if (_id) json["id"] = *_id;
    return json;
}

EffectContour EffectContour::fromJson(const Json& json) {
    if (json.is_string()) {
        const ContourPreset* preset = contourPresetById(json.get<std::string>());
        return preset ? preset->contour : linear();
    }
    if (!json.is_object()) return linear();
    const auto pts = json.find("pts");
    if (pts != json.end() && pts->is_array() && pts->size() >= 4) {
        std::set<int64_t> corners;
        const auto c = json.find("c");
        if (c != json.end() && c->is_array()) {
            for (const Json& entry : *c) {
                const std::optional<double> number = finiteNumber(entry);
                // Indices beyond any possible pair count can never match; keep the cast defined.
                if (number && std::abs(*number) < 9.0e18) corners.insert(static_cast<int64_t>(*number));
            }
        }
        std::vector<ContourPoint> points;
        for (size_t k = 0; 2 * k + 1 < pts->size(); ++k) {
            const Json& first = (*pts)[2 * k];
            const Json& second = (*pts)[2 * k + 1];
            if (!first.is_number() || !second.is_number()) continue;
            points.push_back({first.get<double>(), second.get<double>(), corners.count(static_cast<int64_t>(k)) > 0});
        }
        if (points.size() >= 2) {
            const auto id = json.find("id");
            return EffectContour(std::move(points), id != json.end() && id->is_string()
                                                        ? std::optional(id->get<std::string>())
                                                        : std::nullopt);
        }
        return linear();
    }
    const auto id = json.find("id");
    if (id != json.end() && id->is_string())
        if (const ContourPreset* preset = contourPresetById(id->get<std::string>())) return preset->contour;
    return linear();
}

}  // namespace vd
