/*
 * Implements the face slider values: lookup between keys and names, edits that return a changed
 * copy, hashing, and conversion to and from JSON. A key's numeric value indexes both the name
 * table and the value array, so enum, table and stored values must stay in the same order.
 */
#include "layers/liquify/face_liquify.h"

#include "framework/values/hash_combine.h"
#include "framework/values/json_number.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cmath>
#include <functional>
#include <stdexcept>

namespace vd {
namespace {

// These strings are also the JSON keys, so changing one makes data written under the old name read
// as 0.
constexpr std::array<std::string_view, kFaceSliderCount> kNames = {
    "jawWidth",   "eyeSize",   "eyeDistance", "noseWidth", "noseHeight", "forehead", "mouthWidth", "mouthCurl",
    "chinHeight", "faceWidth", "upperLip",    "lowerLip",  "eyeHeight",  "eyeWidth", "eyeTilt",    "mouthHeight"};

}  // namespace

std::string_view faceSliderName(FaceSliderKey key) {
    return kNames[static_cast<size_t>(key)];
}

// The match is exact, including case; an unknown name gives nullopt.
std::optional<FaceSliderKey> faceSliderFromName(std::string_view name) {
    for (size_t i = 0; i < kNames.size(); ++i)
        if (kNames[i] == name) return static_cast<FaceSliderKey>(i);
    return std::nullopt;
}

std::string toString(FaceSliderKey key) {
    return "FaceSliderKey." + std::string(faceSliderName(key));
}

FaceSliders FaceSliders::setBy(FaceSliderKey key, double value) const {
    FaceSliders copy = *this;
    // A NaN would escape the clamp; it leaves the slider untouched instead.
    if (!std::isnan(value)) copy.values[static_cast<size_t>(key)] = std::clamp(value, -1.0, 1.0);
    return copy;
}

// Unlike setBy, this stores the given numbers without clamping them.
FaceSliders FaceSliders::copyWith(const std::array<std::optional<double>, kFaceSliderCount>& changes) const {
    FaceSliders copy = *this;
    for (size_t i = 0; i < kFaceSliderCount; ++i)
        if (changes[i]) copy.values[i] = *changes[i];
    return copy;
}

bool FaceSliders::isZero() const {
    return std::all_of(values.begin(), values.end(), [](double value) { return value == 0.0; });
}

size_t FaceSliders::hash() const {
    size_t seed = kFaceSliderCount;
    // 0.0 and -0.0 compare equal, so both must hash as 0.0.
    for (double value : values) seed = hashCombine(seed, std::hash<double>{}(value == 0.0 ? 0.0 : value));
    return seed;
}

Json FaceSliders::toJson() const {
    Json json = Json::object();
    // JSON has no NaN or infinity, so a non-finite value is written as 0.
    for (size_t i = 0; i < kFaceSliderCount; ++i)
        json[std::string(kNames[i])] = jsonDouble(std::isfinite(values[i]) ? values[i] : 0.0);
    return json;
}

// Absent and null sliders keep their 0, and names outside the table are ignored. Values are not
// clamped to [-1, 1] here.
FaceSliders FaceSliders::fromJson(const Json& json) {
    if (!json.is_object()) throw std::invalid_argument("face sliders must be a JSON object");
    FaceSliders sliders;
    for (size_t i = 0; i < kFaceSliderCount; ++i) {
        const auto it = json.find(kNames[i]);
        if (it == json.end() || it->is_null()) continue;
        if (!it->is_number())
            throw std::invalid_argument("face slider \"" + std::string(kNames[i]) + "\" must be a number");
        sliders.values[i] = finiteNumber(*it).value_or(0.0);
    }
    return sliders;
}

size_t ImageLayerFaceLiquify::hash() const {
    size_t faceSum = 0;
    // Addition makes the order irrelevant, while mixing each id with its own sliders lets a swap
    // of settings between two faces change the sum.
    for (const auto& [id, sliders] : faces) faceSum += hashCombine(std::hash<int64_t>{}(id), sliders.hash());
    return hashCombine(std::hash<int64_t>{}(selectedFaceId), faceSum);
}

}  // namespace vd
