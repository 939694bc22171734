/*
 * Names the style families and decor kinds, prints a decor and turns a draft into a finished
 * candidate. The name lookups and the corner-art test rest on the numeric order of the enums, so
 * the tables here and the enums must be changed together.
 */
#include "services/templates/appicon_candidate.h"

#include <array>
#include <cstdio>

namespace vd {
namespace {

// Indexed by the enum value: glass is 4 and gives the fifth name. A missing entry would still
// compile and leave an empty name at the end.
constexpr std::array<std::string_view, kIconStyleFamilyCount> kFamilyNames{
    "flat",    "pastel",  "brandGradient", "mesh",      "glass", "liquid", "depth", "emboss",
    "outline", "duotone", "metallic",      "neubrutal", "glow",  "framed", "mono"};
constexpr std::array<std::string_view, 10> kDecorNames{"arcs",    "rays",    "rings",    "orbs", "waves",
                                                       "swoosh",  "ripples", "glowSpot", "dots", "speckles"};

}  // namespace

std::string_view iconStyleFamilyName(IconStyleFamilyId id) { return kFamilyNames[size_t(id)]; }

std::string_view iconDecorKindName(IconDecorKind kind) { return kDecorNames[size_t(kind)]; }

// Holds for waves and every kind declared after it, so a new kind's place in the enum decides its
// answer.
bool isCornerArt(IconDecorKind kind) { return kind >= IconDecorKind::waves; }

std::string IconDecor::toString() const {
    // The colour is printed without leading zeros, so 0x00ffffff reads ffffff. Text too long for
    // the buffer is cut, not overrun.
    char text[96];
    std::snprintf(text, sizeof text, "IconDecor(%.*s, %x, %.2f, %lld)", int(iconDecorKindName(kind).size()),
                  iconDecorKindName(kind).data(), color, opacity, static_cast<long long>(seed));
    return text;
}

IconCandidate IconCandidate::fromDraft(const IconCandidateDraft& draft, IconStyleFamilyId family, std::string label,
                                       std::string id, double inkContrast) {
    // A tile that is not enabled still counts as visible when it has a finish.
    const bool visibleTile = draft.tile.enabled || draft.tile.finish != AppIconTileFinish::none;
    // Filled by position, so the order must follow the member declarations of IconCandidate.
    return IconCandidate{std::move(id),
                         family,
                         std::move(label),
                         draft.background,
                         draft.backgroundEffects,
                         draft.foregroundEffects,
                         draft.foregroundTint,
                         visibleTile ? draft.tile.copyWith(std::nullopt, std::nullopt, std::nullopt, draft.maskKind)
                                     : draft.tile,
                         draft.maskKind,
                         draft.foregroundScale,
                         draft.glyphTreatment,
                         draft.decor,
                         draft.glyphInk,
                         draft.tone,
                         inkContrast};
}

}  // namespace vd
