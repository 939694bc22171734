// The slider settings of face-aware liquify: sixteen sliders per detected face and the face the
// editor shows. Editing state only: drawing reads the mesh's face deltas.
#pragma once

#include "framework/values/json.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>

namespace vd {

enum class FaceSliderKey : uint8_t {
    jawWidth,
    eyeSize,
    eyeDistance,
    noseWidth,
    noseHeight,
    forehead,
    mouthWidth,
    mouthCurl,
    chinHeight,
    faceWidth,
    upperLip,
    lowerLip,
    eyeHeight,
    eyeWidth,
    eyeTilt,
    mouthHeight
};

inline constexpr size_t kFaceSliderCount = 16;

std::string_view faceSliderName(FaceSliderKey key);
std::optional<FaceSliderKey> faceSliderFromName(std::string_view name);
// "FaceSliderKey.eyeSize".
std::string toString(FaceSliderKey key);

struct FaceSliders {
    // One value per key, in key order; 0 is untouched.
    std::array<double, kFaceSliderCount> values{};

    double get(FaceSliderKey key) const { return values[static_cast<size_t>(key)]; }
    // A copy with that slider set to the value clamped to [-1, 1].
    FaceSliders setBy(FaceSliderKey key, double value) const;
    // One optional argument per slider, in key order.
    FaceSliders copyWith(const std::array<std::optional<double>, kFaceSliderCount>& changes) const;
    bool isZero() const;

    bool operator==(const FaceSliders& other) const = default;
    size_t hash() const;
    // All sixteen sliders by name, in key order.
    Json toJson() const;
    // Missing sliders read 0; a slider that is not a number throws std::invalid_argument.
    static FaceSliders fromJson(const Json& json);
};

struct ImageLayerFaceLiquify {
    std::map<int64_t, FaceSliders> faces{};
    int64_t selectedFaceId = 0;

    bool isEmpty() const { return faces.empty() && selectedFaceId == 0; }
    ImageLayerFaceLiquify copyWith(std::optional<std::map<int64_t, FaceSliders>> faces = std::nullopt,
                                   std::optional<int64_t> selectedFaceId = std::nullopt) const {
        return ImageLayerFaceLiquify{faces.value_or(this->faces), selectedFaceId.value_or(this->selectedFaceId)};
    }

    bool operator==(const ImageLayerFaceLiquify& other) const = default;
    // Independent of the order faces were added in.
    size_t hash() const;
};

}  // namespace vd
