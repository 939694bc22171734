/*
 * Copies, compares, hashes and stores a pen stroke, and pairs its points with their pressures for
 * the outliner. toJson and fromJson must agree on member names and on what a left-out member
 * means. The reading helpers throw at the first bad member, so a caller never receives a half-read
 * stroke. Equality and hash cover the same fields, and a new field has to be added to both, to
 * copyWith and to the two JSON methods.
 */
#include "layers/stroke/stroke.h"

#include "framework/values/hash_combine.h"
#include "framework/values/json_number.h"
#include "layers/stroke/stroke_json.h"

#include <nlohmann/json.hpp>

#include <functional>
#include <stdexcept>

namespace vd {
namespace {

// A NaN coordinate makes two lists differ, even a list and its own copy.
bool samePoints(const std::vector<QPointF>& a, const std::vector<QPointF>& b) {
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i)
        if (a[i].x() != b[i].x() || a[i].y() != b[i].y()) return false;
    return true;
}

std::vector<QPointF> readPoints(const Json& json) {
    const Json& list = stroke_json::require(json, "points");
    if (!list.is_array()) throw std::invalid_argument("\"points\" must be a list");
    std::vector<QPointF> points;
    points.reserve(list.size());
    for (const Json& entry : list) {
        // Extra numbers in an entry are ignored: [3, 4, 9] reads as (3, 4). An empty list of
        // points is accepted.
        if (!entry.is_array() || entry.size() < 2) throw std::invalid_argument("a stroke point must be [x, y]");
        points.emplace_back(stroke_json::numberOf(entry[0], "a stroke point"),
                            stroke_json::numberOf(entry[1], "a stroke point"));
    }
    return points;
}

BlendMode readBlendMode(const Json& json) {
    const auto it = json.find("blendMode");
    // A missing or null mode means srcOver, the same default as the struct's.
    if (it == json.end() || it->is_null()) return BlendMode::srcOver;
    if (!it->is_number_integer()) throw std::invalid_argument("\"blendMode\" must be an integer");
    // nlohmann keeps parsed non-negative integers as unsigned and negative ones as signed, so each
    // is compared in its own type; only the signed branch needs the lower bound.
    const bool inRange = it->is_number_unsigned() ? it->get<uint64_t>() < blendModeCount
                                                  : it->get<int64_t>() >= 0 && it->get<int64_t>() < blendModeCount;
    if (!inRange) throw std::invalid_argument("\"blendMode\" index out of range: " + it->dump());
    // The range check has to come first: narrowing to int could turn a huge number such as
    // 4294967296 into a valid index, and the dereference counts on an index that has a mode.
    return *blendModeFromIndex(it->get<int>());
}

// The list's length is not compared with the number of points; toPointVectors copes with a
// mismatch. An empty list stays distinct from a missing one.
std::optional<std::vector<double>> readPressures(const Json& json) {
    const auto it = json.find("pressures");
    if (it == json.end() || it->is_null()) return std::nullopt;
    if (!it->is_array()) throw std::invalid_argument("\"pressures\" must be a list");
    std::vector<double> pressures;
    pressures.reserve(it->size());
    for (const Json& entry : *it) pressures.push_back(stroke_json::numberOf(entry, "a pressure"));
    return pressures;
}

}  // namespace

std::vector<PenInputPoint> Stroke::toPointVectors() const {
    std::vector<PenInputPoint> input;
    input.reserve(points.size());
    for (size_t i = 0; i < points.size(); ++i) {
        std::optional<double> pressure;
        // Three points with pressures [0.2, 0.8] give 0.2, 0.8 and no pressure for the third;
        // pressures beyond the last point are ignored.
        if (pressures && i < pressures->size()) pressure = (*pressures)[i];
        input.push_back({points[i].x(), points[i].y(), pressure});
    }
    return input;
}

// An argument left as nullopt keeps the current value, so it cannot also mean "remove". The two
// clear flags do that for the optional fields, and they win over a value passed in the same call.
Stroke Stroke::copyWith(std::optional<std::vector<QPointF>> points, std::optional<FillStyle> fillStyle,
                        std::optional<double> strokeWidth, std::optional<double> smoothing,
                        std::optional<double> streamline, std::optional<double> thinning,
                        std::optional<bool> pressureSensitive, std::optional<double> opacity,
                        std::optional<BlendMode> blendMode, std::optional<bool> taperStart,
                        std::optional<bool> taperEnd, std::optional<std::vector<double>> pressures,
                        std::optional<StrokeShape> shape, bool clearPressures, bool clearShape) const {
    // The values are matched to fields by position, in declaration order. Swapping neighbours such
    // as smoothing and streamline would still compile, as both are doubles.
    return Stroke{points ? std::move(*points) : this->points,
                  fillStyle ? *fillStyle : this->fillStyle,
                  strokeWidth.value_or(this->strokeWidth),
                  smoothing.value_or(this->smoothing),
                  streamline.value_or(this->streamline),
                  thinning.value_or(this->thinning),
                  pressureSensitive.value_or(this->pressureSensitive),
                  opacity.value_or(this->opacity),
                  blendMode.value_or(this->blendMode),
                  taperStart.value_or(this->taperStart),
                  taperEnd.value_or(this->taperEnd),
                  clearPressures ? std::nullopt : (pressures ? std::move(pressures) : this->pressures),
                  clearShape ? std::nullopt : (shape ? shape : this->shape)};
}

// No pressures and an empty pressure list count as different here, although hasRealPressure is
// false for both.
bool Stroke::operator==(const Stroke& other) const {
    return samePoints(points, other.points) && fillStyle == other.fillStyle && strokeWidth == other.strokeWidth &&
           smoothing == other.smoothing && streamline == other.streamline && thinning == other.thinning &&
           pressureSensitive == other.pressureSensitive && opacity == other.opacity && blendMode == other.blendMode &&
           taperStart == other.taperStart && taperEnd == other.taperEnd && pressures == other.pressures &&
           shape == other.shape;
}

size_t Stroke::hash() const {
    // Starting from the count sets apart point lists of different lengths.
    size_t seed = points.size();
    for (const QPointF& p : points) seed = hashCombine(hashCombine(seed, hashDouble(p.x())), hashDouble(p.y()));
    seed = hashCombine(seed, fillStyle.hash());
    for (double value : {strokeWidth, smoothing, streamline, thinning, opacity})
        seed = hashCombine(seed, hashDouble(value));
    // The three flags take one bit each, so every combination has its own number: pressure
    // sensitive with a tapered end is 1 | 4 = 5.
    seed = hashCombine(seed, (pressureSensitive ? 1 : 0) | (taperStart ? 2 : 0) | (taperEnd ? 4 : 0));
    seed = hashCombine(seed, static_cast<size_t>(blendMode));
    // An absent and an empty list add nothing here, so such strokes may share a hash while being
    // unequal, which a hash allows.
    if (pressures)
        for (double value : *pressures) seed = hashCombine(seed, hashDouble(value));
    return hashCombine(seed, shape ? shape->hash() : 0x5a9eu);
}

Json Stroke::toJson() const {
    Json list = Json::array();
    for (const QPointF& p : points) list.push_back(Json::array({jsonDouble(p.x()), jsonDouble(p.y())}));
    Json json = Json::object();
    json["points"] = std::move(list);
    json["fillStyle"] = Json(fillStyle.toJson());
    json["strokeWidth"] = jsonDouble(strokeWidth);
    json["smoothing"] = jsonDouble(smoothing);
    json["streamline"] = jsonDouble(streamline);
    json["thinning"] = jsonDouble(thinning);
    json["pressureSensitive"] = pressureSensitive;
    json["opacity"] = jsonDouble(opacity);
    // Stored as the enumerator's number, which makes the order of BlendMode part of the saved
    // form.
    json["blendMode"] = static_cast<int>(blendMode);
    json["taperStart"] = taperStart;
    json["taperEnd"] = taperEnd;
    // Written even when empty, so that reading gives back an empty list and not a missing one.
    if (pressures) {
        Json values = Json::array();
        for (double value : *pressures) values.push_back(jsonDouble(value));
        json["pressures"] = std::move(values);
    }
    // A shape with only default values is written as an empty object, which fromJson still reads
    // as a shape.
    if (shape) json["shape"] = shape->toJson();
    return json;
}

// The fallbacks repeat the default values in the struct and have to change together with them. The
// stroke width is required here although the struct has a default for it.
Stroke Stroke::fromJson(const Json& json) {
    using namespace stroke_json;
    requireMap(json, "A stroke");
    std::vector<QPointF> points = readPoints(json);
    const Json& fill = require(json, "fillStyle");
    requireMap(fill, "\"fillStyle\"");
    FillStyle fillStyle = FillStyle::fromJson(fill);
    const double strokeWidth = numberOf(require(json, "strokeWidth"), "\"strokeWidth\"");
    // An absent shape, or a value that is not an object, leaves the stroke without one; members
    // inside an object are read strictly.
    const auto shape = json.find("shape");
    return Stroke{
        std::move(points),
        std::move(fillStyle),
        strokeWidth,
        numberOr(json, "smoothing", 0.5),
        numberOr(json, "streamline", 0.5),
        numberOr(json, "thinning", 0.5),
        boolOr(json, "pressureSensitive", true),
        numberOr(json, "opacity", 1.0),
        readBlendMode(json),
        boolOr(json, "taperStart", false),
        boolOr(json, "taperEnd", false),
        readPressures(json),
        shape != json.end() && shape->is_object() ? std::optional(StrokeShape::fromJson(*shape)) : std::nullopt};
}

}  // namespace vd
