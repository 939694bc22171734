// Glass that blurs, tints and refracts what lies below the layer.
#pragma once

#include "framework/values/json.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace vd {

// Holds the settings of a glass finish as a plain value. Numbers are kept as given; where a field
// notes a range, the clamp comes at use, so the object itself can hold a value outside it.
// LayerMaterial stores this as one variant alternative and reaches type, presetId, opacity, toJson
// and cacheKey by name, so these must stay spelled as in the other kinds.
struct GlassMaterial {
    // MaterialRegistry::fromJson matches the JSON "type" against this text; JSON written under
    // another name would be refused as unknown.
    static constexpr std::string_view type = "glass";

    std::string presetId{};  // "glass_liquid" selects the liquid optics
    double opacity = 1.0;
    double blurSigma = 8.0;  // used clamped to [0, 80]
    uint32_t tintColor = 0xFFFFFFFFu;
    double tintStrength = 0.1;
    double edgeHighlight = 0.4;
    double thicknessPx = 2.0;
    double refraction = 0.0;  // used clamped to [0, 3]
    double dispersion = 0.0;
    double frost = 0.0;
    double frostScale = 0.35;
    double grain = 0.0;

    GlassMaterial copyWith(
        std::optional<std::string> presetId = std::nullopt, std::optional<double> opacity = std::nullopt,
        std::optional<double> blurSigma = std::nullopt, std::optional<uint32_t> tintColor = std::nullopt,
        std::optional<double> tintStrength = std::nullopt, std::optional<double> edgeHighlight = std::nullopt,
        std::optional<double> thicknessPx = std::nullopt, std::optional<double> refraction = std::nullopt,
        std::optional<double> dispersion = std::nullopt, std::optional<double> frost = std::nullopt,
        std::optional<double> frostScale = std::nullopt, std::optional<double> grain = std::nullopt) const;

    // Compares stored values, not clamped ones: refraction 3.0 and 5.0 differ here although both
    // are used as 3.
    bool operator==(const GlassMaterial& other) const = default;
    Json toJson() const;
    std::string cacheKey() const;
    static GlassMaterial fromJson(const Json& json);
};

}  // namespace vd
