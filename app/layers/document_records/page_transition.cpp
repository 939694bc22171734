/*
 * Names, compares and stores page transitions. Two name tables link the enums to their stored
 * words by position, so lookups in both directions depend on table order. Writing leaves out
 * members the kind does not use; reading starts from a default transition, replaces what it can
 * read, and finally brings the duration into range.
 */
#include "layers/document_records/page_transition.h"

#include "core/graphics/color_conversions.h"
#include "framework/values/hash_combine.h"

#include <nlohmann/json.hpp>

#include <QString>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>

namespace vd {

namespace {

// A name's index is the value of its TransitionKind, so "slide" at index 2 is
// TransitionKind::slide. A new kind needs its name at the matching place and a larger array size;
// a slip in the order would silently read stored transitions as other kinds.
constexpr std::array<const char*, 30> kKindNames = {
    "none",    "dissolve",    "slide",     "circleWipe", "colorWipe", "lineWipe",  "flow",         "stack",
    "chop",    "smartMove",   "fadeColor", "zoomIn",     "zoomOut",   "cover",     "reveal",       "split",
    "boxWipe", "diamondWipe", "clockWipe", "heartWipe",  "starWipe",  "blinds",    "checkerboard", "cube",
    "flip",    "spin",        "blur",      "pixelate",   "glitch",    "lightLeak",
};
// The index is cast to TransitionDirection, so this order must stay that of the enum.
constexpr std::array<const char*, 4> kDirectionNames = {"left", "right", "up", "down"};

}  // namespace

const char* transitionKindName(TransitionKind kind) {
    // There is no bounds check, so the kind has to be a declared enumerator.
    return kKindNames[static_cast<size_t>(kind)];
}

std::optional<TransitionKind> transitionKindFromName(const std::string& name) {
    // The match is case-sensitive. "none" is found like the rest and gives TransitionKind::none,
    // not an empty result, so callers have to test for both.
    for (size_t i = 0; i < kKindNames.size(); ++i)
        if (name == kKindNames[i]) return static_cast<TransitionKind>(i);
    return std::nullopt;
}

std::optional<TransitionDirection> transitionDirectionFromName(const std::string& name) {
    for (size_t i = 0; i < kDirectionNames.size(); ++i)
        if (name == kDirectionNames[i]) return static_cast<TransitionDirection>(i);
    return std::nullopt;
}

bool PageTransition::usesDirection() const {
    // toJson relies on this list to decide whether "dir" is written. A new kind with a direction
    // must be added, or the default branch would drop its direction on saving.
    switch (kind) {
        case TransitionKind::slide:
        case TransitionKind::colorWipe:
        case TransitionKind::lineWipe:
        case TransitionKind::flow:
        case TransitionKind::chop:
        case TransitionKind::cover:
        case TransitionKind::reveal:
        case TransitionKind::blinds:
        case TransitionKind::checkerboard:
        case TransitionKind::cube:
        case TransitionKind::flip:
            return true;
        default:
            return false;
    }
}

bool PageTransition::usesColor() const {
    return kind == TransitionKind::colorWipe || kind == TransitionKind::fadeColor;
}

PageTransition PageTransition::copyWith(std::optional<int> newMs) const {
    PageTransition copy = *this;
    // The value is taken as given, without a range check; clamped() is what applies the limits.
    if (newMs) copy.ms = *newMs;
    return copy;
}

PageTransition PageTransition::clamped() const {
    // For example, 50 becomes 200, 2500 becomes 2000 and 500 stays.
    return copyWith(std::clamp(ms, kMinMs, kMaxMs));
}

size_t PageTransition::hash() const {
    size_t seed = static_cast<size_t>(kind);
    seed = hashCombine(seed, std::hash<int>{}(ms));
    // Direction and colour count even for kinds that ignore them, just as in ==: two dissolves
    // with different directions are not equal.
    seed = hashCombine(seed, static_cast<size_t>(direction));
    return hashCombine(seed, color);
}

std::string PageTransition::toString() const {
    char colorText[16];
    // A 32-bit value needs at most 8 hex digits plus the terminator, so 16 bytes are enough.
    // Leading zeros are not printed: 0x00FF0000 shows as 0xff0000.
    std::snprintf(colorText, sizeof colorText, "%x", color);
    std::string text = "PageTransition(TransitionKind.";
    text.append(transitionKindName(kind)).append(", ").append(std::to_string(ms));
    text.append("ms, TransitionDirection.").append(transitionDirectionName(direction));
    text.append(", 0x").append(colorText).append(")");
    return text;
}

std::optional<Json> PageTransition::toJson() const {
    // The duration, direction and colour of a kind none transition are not stored, so they come
    // back as defaults.
    if (kind == TransitionKind::none) return std::nullopt;
    Json json = Json::object();
    json["kind"] = transitionKindName(kind);
    json["ms"] = ms;
    if (usesDirection()) json["dir"] = std::string(transitionDirectionName(direction));
    // Opaque white can be left out because it is the default the reader starts from.
    if (usesColor() && color != 0xFFFFFFFF) json["color"] = ColorConversions::toHex(QColor::fromRgba(color), true);
    return json;
}

PageTransition PageTransition::fromJson(const Json& value) {
    if (!value.is_object()) return {};
    const auto kindMember = value.find("kind");
    if (kindMember == value.end() || !kindMember->is_string()) return {};
    const auto kindValue = transitionKindFromName(kindMember->get<std::string>());
    if (!kindValue || *kindValue == TransitionKind::none) return {};
    PageTransition transition;
    transition.kind = *kindValue;
    const auto msMember = value.find("ms");
    if (msMember != value.end() && msMember->is_number()) {
        // The wide bound only makes the cast to int valid; the real limits come from clamped() at
        // the end. So 1e12 becomes 1e9 and then 2000, while an infinite value keeps the default
        // 500.
        const double ms = msMember->get<double>();
        // Clamp before converting so that huge or non-finite numbers cannot overflow the int.
        if (std::isfinite(ms)) transition.ms = static_cast<int>(std::clamp(std::round(ms), -1e9, 1e9));
    }
    const auto dir = value.find("dir");
    if (dir != value.end() && dir->is_string())
        transition.direction = transitionDirectionFromName(dir->get<std::string>()).value_or(TransitionDirection::left);
    const auto color = value.find("color");
    if (color != value.end() && color->is_string()) {
        // Both rgba() here and fromRgba() in toJson use Qt's packed layout with alpha in the top
        // byte, so the alpha survives a round trip. Unreadable text gives opaque white.
        const std::optional<QColor> read = ColorConversions::fromHex(color->get<std::string>());
        transition.color = read ? read->rgba() : 0xFFFFFFFF;
    }
    return transition.clamped();
}

}  // namespace vd
