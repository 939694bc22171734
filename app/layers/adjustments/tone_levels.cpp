/*
 * Holds the levels arithmetic and its storage. ToneLevels passes each of its four LevelsParams
 * through toCurve, which samples transfer and returns a normalised ToneCurve, so the result can be
 * used wherever tone curves are. Identity is judged with a tolerance and decides both whether a
 * curve is sampled and whether a channel is stored.
 */
#include "layers/adjustments/tone_levels.h"

#include "framework/values/hash_combine.h"
#include "layers/adjustments/adjustment_json.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cmath>
#include <functional>
#include <stdexcept>

namespace vd {
namespace {

// The limit itself is outside, and NaN is near nothing, so a NaN member makes the levels count as
// not identity.
bool near(double value, double reference) {
    return std::abs(value - reference) < 1e-4;
}
}  // namespace

bool LevelsParams::isIdentity() const {
    return near(inBlack, 0) && near(inWhite, 1) && near(gamma, 1) && near(outBlack, 0) && near(outWhite, 1);
}

LevelsParams LevelsParams::clamped() const {
    // White is settled first and kept at 2/255 or more, so that black, at most white minus 2/255,
    // cannot fall below 0. With inBlack 0.9 and inWhite 0.5, white stays 0.5 and black becomes
    // about 0.492.
    const double white = std::max(std::clamp(inWhite, 0.0, 1.0), 2.0 / 255.0);
    const double black = std::min(std::clamp(inBlack, 0.0, 1.0), white - 2.0 / 255.0);
    return LevelsParams{black, white, std::clamp(gamma, 0.1, 9.99), std::clamp(outBlack, 0.0, 1.0),
                        std::clamp(outWhite, 0.0, 1.0)};
}

// Maps one input level through the fields as they stand; gamma must not be 0, since it divides.
// With input levels 0.2 and 0.8, gamma 2 and full output, x = 0.5 gives t = 0.5, then 0.5 to the
// power 0.5, about 0.707.
double LevelsParams::transfer(double x) const {
    const double range = inWhite - inBlack;
    // Nearly equal input levels would divide by about zero; t = 0 then gives outBlack for every x
    // with a positive gamma.
    double t = std::abs(range) >= 1e-6 ? (x - inBlack) / range : 0.0;
    // The clamp has to precede the power, as a negative base with a fractional exponent gives NaN.
    t = std::pow(std::clamp(t, 0.0, 1.0), 1.0 / gamma);
    return outBlack + (outWhite - outBlack) * t;
}

ToneCurve LevelsParams::toCurve() const {
    if (isIdentity()) return ToneCurve::identity();
    std::vector<QPointF> points;
    // One point at each end of the unit square plus 33 samples.
    points.reserve(35);
    points.emplace_back(0.0, transfer(0.0));
    for (int i = 0; i <= 32; ++i) {
        // Samples are spread over the input range, not over 0 to 1, because transfer is flat
        // outside it. For input levels 0.2 and 0.8, i = 16 gives d = 0.5.
        const double d = inBlack + (i / 32.0) * (inWhite - inBlack);
        // Only the x position is clamped; the height comes from the unclamped d. Points can
        // therefore share an x, as at 0 when inBlack is 0.
        points.emplace_back(std::clamp(d, 0.0, 1.0), transfer(d));
    }
    points.emplace_back(1.0, transfer(1.0));
    return ToneCurve{std::move(points)}.normalized();
}

LevelsParams LevelsParams::copyWith(std::optional<double> inBlack, std::optional<double> inWhite,
                                    std::optional<double> gamma, std::optional<double> outBlack,
                                    std::optional<double> outWhite) const {
    return LevelsParams{inBlack.value_or(this->inBlack), inWhite.value_or(this->inWhite), gamma.value_or(this->gamma),
                        outBlack.value_or(this->outBlack), outWhite.value_or(this->outWhite)};
}

size_t LevelsParams::hash() const {
    size_t seed = 0;
    for (double value : {inBlack, inWhite, gamma, outBlack, outWhite}) seed = hashCombine(seed, hashDouble(value));
    return seed;
}

Json LevelsParams::toJson() const {
    using adjustment_json::number;
    Json json = Json::object();
    // All five members are written, defaults included; leaving out neutral levels is up to
    // ToneLevels::toJson.
    json["inBlack"] = number(inBlack, 0.0);
    json["inWhite"] = number(inWhite, 1.0);
    json["gamma"] = number(gamma, 1.0);
    json["outBlack"] = number(outBlack, 0.0);
    json["outWhite"] = number(outWhite, 1.0);
    return json;
}

LevelsParams LevelsParams::fromJson(const Json& json) {
    using adjustment_json::numberOr;
    adjustment_json::requireMapOrNull(json, "levels");
    return LevelsParams{numberOr(json, "inBlack", 0.0), numberOr(json, "inWhite", 1.0), numberOr(json, "gamma", 1.0),
                        numberOr(json, "outBlack", 0.0), numberOr(json, "outWhite", 1.0)};
}

bool ToneLevels::isIdentity() const {
    return rgb.isIdentity() && r.isIdentity() && g.isIdentity() && b.isIdentity();
}

ToneCurves ToneLevels::toCurves() const {
    return ToneCurves{rgb.toCurve(), r.toCurve(), g.toCurve(), b.toCurve()};
}

ToneLevels ToneLevels::copyWith(std::optional<LevelsParams> rgb, std::optional<LevelsParams> r,
                                std::optional<LevelsParams> g, std::optional<LevelsParams> b) const {
    return ToneLevels{rgb.value_or(this->rgb), r.value_or(this->r), g.value_or(this->g), b.value_or(this->b)};
}

size_t ToneLevels::hash() const {
    return hashCombine(hashCombine(hashCombine(rgb.hash(), r.hash()), g.hash()), b.hash());
}

std::optional<Json> ToneLevels::toJson() const {
    if (isIdentity()) return std::nullopt;
    Json json = Json::object();
    for (const auto& [key, levels] : {std::pair{"rgb", &rgb}, {"r", &r}, {"g", &g}, {"b", &b}})
        if (!levels->isIdentity()) json[key] = levels->toJson();
    return json;
}

std::optional<ToneLevels> ToneLevels::fromJson(const Json& json) {
    adjustment_json::requireMapOrNull(json, "\"levels\"");
    if (json.is_null()) return std::nullopt;
    // A missing channel reads as the defaults, matching what toJson leaves out, but a channel of
    // the wrong type throws.
    const auto levelsAt = [&](const char* key) {
        const Json* map = adjustment_json::member(json, key);
        if (!map) return LevelsParams{};
        if (!map->is_object()) throw std::invalid_argument(std::string("\"") + key + "\" must be an object");
        return LevelsParams::fromJson(*map);
    };
    ToneLevels levels{levelsAt("rgb"), levelsAt("r"), levelsAt("g"), levelsAt("b")};
    if (levels.isIdentity()) return std::nullopt;
    return levels;
}

}  // namespace vd
