// The records of an app-icon look: the draft a style family makes, the decor drawn on its ground
// and the finished, guarded candidate the layer builder turns into groups.
#pragma once

#include "layers/effects/effects/color_overlay_effect.h"
#include "layers/effects/layer_effect.h"
#include "core/fill/fill_style.h"
#include "services/studio/appicon_border.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace vd {

enum class IconCandidateTone { light, dark, either };
enum class AppIconGlyphTreatment { flat, gradient, outline, lifted };
enum class IconStyleFamilyId {
    flat,
    pastel,
    brandGradient,
    mesh,
    glass,
    liquid,
    depth,
    emboss,
    outline,
    duotone,
    metallic,
    neubrutal,
    glow,
    framed,
    mono
};
inline constexpr int kIconStyleFamilyCount = 15;
std::string_view iconStyleFamilyName(IconStyleFamilyId id);

enum class IconDecorKind { arcs, rays, rings, orbs, waves, swoosh, ripples, glowSpot, dots, speckles };
enum class IconDecorPolicy { asDrawn, omit, always };
std::string_view iconDecorKindName(IconDecorKind kind);
// The six corner-art kinds; the other four are authored paths.
bool isCornerArt(IconDecorKind kind);

struct IconDecor {
    IconDecorKind kind = IconDecorKind::rings;
    uint32_t color = 0;
    double opacity = 0;
    int64_t seed = 0;

    IconDecor copyWith(double newOpacity) const { return IconDecor{kind, color, newOpacity, seed}; }
    // IconDecor(rings, ff6d5bff, 0.22, 4711).
    std::string toString() const;
    bool operator==(const IconDecor&) const = default;
};

struct IconCandidateDraft {
    FillStyle background{};
    std::vector<LayerEffect> backgroundEffects{};
    std::vector<LayerEffect> foregroundEffects{};
    std::optional<ColorOverlayEffect> foregroundTint{};
    AppIconBorder tile{};
    AppIconMaskKind maskKind = AppIconMaskKind::squircle;
    double foregroundScale = 1.0;
    std::optional<AppIconGlyphTreatment> glyphTreatment{};
    std::optional<IconDecor> decor{};
    uint32_t glyphInk = 0xFFFFFFFFu;
    IconCandidateTone tone = IconCandidateTone::light;

    bool operator==(const IconCandidateDraft&) const = default;
};

struct IconCandidate {
    std::string id;
    IconStyleFamilyId family = IconStyleFamilyId::flat;
    std::string label;
    FillStyle background{};
    std::vector<LayerEffect> backgroundEffects{};
    std::vector<LayerEffect> foregroundEffects{};
    std::optional<ColorOverlayEffect> foregroundTint{};
    AppIconBorder tile{};
    AppIconMaskKind maskKind = AppIconMaskKind::squircle;
    double foregroundScale = 1.0;
    std::optional<AppIconGlyphTreatment> glyphTreatment{};
    std::optional<IconDecor> decor{};
    uint32_t glyphInk = 0xFFFFFFFFu;
    IconCandidateTone tone = IconCandidateTone::light;
    double inkContrast = 0;

    // A visible ring or finish takes the look's own outline; an invisible tile is kept as it is.
    static IconCandidate fromDraft(const IconCandidateDraft& draft, IconStyleFamilyId family, std::string label,
                                   std::string id, double inkContrast);
    bool operator==(const IconCandidate&) const = default;
};

}  // namespace vd
