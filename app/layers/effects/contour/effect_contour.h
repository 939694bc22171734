// The transfer curve that shapes an effect's falloff: normalised control points joined by
// natural cubic splines that break at corner points, with an optional preset or user id.
#pragma once

#include "framework/values/json.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace vd {

struct ContourPoint {
    double x = 0.0;
    double y = 0.0;
    bool corner = false;

    bool operator==(const ContourPoint& other) const = default;
    size_t hash() const;
    std::string toString() const;
};

class EffectContour {
  public:
    // The points are normalised: non-finite points dropped, clamped to [0, 1] and rounded to
    // four decimals (the stored precision), sorted by x,
    // duplicate x removed (first wins), ends at x 0 and 1 added; nothing left gives the identity.
    explicit EffectContour(std::vector<ContourPoint> points, std::optional<std::string> id = std::nullopt);

    static const EffectContour& linear();
    static std::vector<ContourPoint> normalise(std::vector<ContourPoint> points);

    const std::vector<ContourPoint>& points() const { return _points; }
    const std::optional<std::string>& id() const { return _id; }

    // Two points rising from output 0 to 1, whatever the id.
    bool isLinear() const;
    bool sameCurveAs(const EffectContour& other) const { return _points == other._points; }
    // The same points (not normalised again) under another id.
    EffectContour withPresetId(std::optional<std::string> id) const;

    double evaluate(double t) const;
    std::array<uint8_t, 256> lut8() const;

    bool operator==(const EffectContour& other) const = default;
    size_t hash() const;
    std::string toString() const;

    Json toJson() const;
    // Never fails: a preset id text, a map with "pts" (and "c", "id"), a map naming a preset
    // by "id"; anything else reads as the linear contour.
    static EffectContour fromJson(const Json& json);

  private:
    struct Trusted {};
    EffectContour(Trusted, std::vector<ContourPoint> points, std::optional<std::string> id)
        : _points(std::move(points)), _id(std::move(id)) {}

    std::vector<ContourPoint> _points{};
    std::optional<std::string> _id{};
};

}  // namespace vd
