// A tiled or fitted picture over the layer's body, optionally lit through a normal map.
#pragma once

#include "framework/values/json.h"

#include <nlohmann/json.hpp>

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace vd {

enum class TextureSource : uint8_t { bundled, library, cloud };
enum class TextureFit : uint8_t { tile, cover };

std::string_view textureSourceName(TextureSource source);
std::string_view textureFitName(TextureFit fit);
// "TextureSource.cloud", "TextureFit.cover".
std::string toString(TextureSource source);
std::string toString(TextureFit fit);

struct TextureMaterial {
    static constexpr std::string_view type = "texture";

    std::string presetId{};
    double opacity = 1.0;
    // Key of the picture in the material texture cache: an asset path, "library:<path>",
    // "cloud:<id>" or "user:<64 hex digits>".
    std::string textureAssetPath{};
    double scale = 1.0;  // used clamped to [0.01, 100]
    double rotationDeg = 0.0;
    uint32_t tintColor = 0xFFFFFFFFu;
    double tintStrength = 0.0;  // used clamped to [0, 1]
    double roughness = 0.5;
    std::optional<std::string> normalPath{};
    std::optional<std::string> armPath{};
    double lightAngleDeg = 315.0;
    double lightElevationDeg = 45.0;
    double normalStrength = 1.0;
    TextureSource source = TextureSource::bundled;
    TextureFit fit = TextureFit::tile;
    std::optional<std::string> label{};
    // The online library's credit ("assetId", "name", "authors"), kept as read so that
    // nothing of it is lost on a re-save.
    std::optional<Json> attribution{};

    TextureMaterial copyWith(
        std::optional<std::string> presetId = std::nullopt, std::optional<double> opacity = std::nullopt,
        std::optional<std::string> textureAssetPath = std::nullopt, std::optional<double> scale = std::nullopt,
        std::optional<double> rotationDeg = std::nullopt, std::optional<uint32_t> tintColor = std::nullopt,
        std::optional<double> tintStrength = std::nullopt, std::optional<double> roughness = std::nullopt,
        std::optional<std::string> normalPath = std::nullopt, std::optional<std::string> armPath = std::nullopt,
        std::optional<double> lightAngleDeg = std::nullopt, std::optional<double> lightElevationDeg = std::nullopt,
        std::optional<double> normalStrength = std::nullopt, std::optional<TextureSource> source = std::nullopt,
        std::optional<TextureFit> fit = std::nullopt, std::optional<std::string> label = std::nullopt,
        std::optional<Json> attribution = std::nullopt, bool clearNormalPath = false, bool clearArmPath = false,
        bool clearLabel = false, bool clearAttribution = false) const;

    bool operator==(const TextureMaterial& other) const = default;
    Json toJson() const;
    std::string cacheKey() const;
    // "textureAssetPath" is required.
    static TextureMaterial fromJson(const Json& json);
};

}  // namespace vd
