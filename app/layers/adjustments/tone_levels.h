// Levels: input and output levels with a gamma, for the master and each colour channel.
// Drawing never reads them directly; they convert to tone curves.
#pragma once

#include "framework/values/json.h"
#include "layers/adjustments/tone_curve.h"

#include <cstddef>
#include <optional>

namespace vd {

struct LevelsParams {
    double inBlack = 0.0;
    double inWhite = 1.0;
    double gamma = 1.0;
    double outBlack = 0.0;
    double outWhite = 1.0;

    // Every member within 1e-4 of its default.
    bool isIdentity() const;
    // Sanitised for conversion: input levels at least two 8-bit steps apart, gamma 0.1..9.99.
    LevelsParams clamped() const;
    double transfer(double x) const;
    ToneCurve toCurve() const;
    LevelsParams copyWith(std::optional<double> inBlack = std::nullopt, std::optional<double> inWhite = std::nullopt,
                          std::optional<double> gamma = std::nullopt, std::optional<double> outBlack = std::nullopt,
                          std::optional<double> outWhite = std::nullopt) const;

    bool operator==(const LevelsParams& other) const = default;
    size_t hash() const;
    Json toJson() const;
    static LevelsParams fromJson(const Json& json);
};

struct ToneLevels {
    LevelsParams rgb{};
    LevelsParams r{};
    LevelsParams g{};
    LevelsParams b{};

    bool isIdentity() const;
    ToneCurves toCurves() const;
    ToneLevels copyWith(std::optional<LevelsParams> rgb = std::nullopt, std::optional<LevelsParams> r = std::nullopt,
                        std::optional<LevelsParams> g = std::nullopt,
                        std::optional<LevelsParams> b = std::nullopt) const;

    bool operator==(const ToneLevels& other) const = default;
    size_t hash() const;
    std::optional<Json> toJson() const;
    static std::optional<ToneLevels> fromJson(const Json& json);
};

}  // namespace vd
