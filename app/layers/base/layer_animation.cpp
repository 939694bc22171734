/*
 * Turns entrance and exit motions into compact JSON and back. Enum values travel as names, looked
 * up in tables indexed by the enum's value. Writing leaves out members equal to their defaults,
 * and reading fills the same defaults in, so the two sides must agree on them. A phase read from
 * JSON is clamped as its last step, whereas copyWith leaves its numbers as given. LayerAnimation
 * applies all this to its two phases separately.
 */
#include "layers/base/layer_animation.h"

#include "framework/values/hash_combine.h"
#include "framework/values/json_number.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <array>
#include <cmath>

namespace vd {
namespace {

// The order must follow LayerMotionKind, because names are found by casting the enum to an index
// and values by casting the index back. A new kind needs its name at the same position.
constexpr std::array<std::string_view, 12> kKinds{"none", "fade", "rise", "drop",       "slide",    "pop",
                                                  "zoom", "wipe", "blur", "typewriter", "tracking", "path"};
constexpr std::array<std::string_view, 4> kDirections{"left", "right", "up", "down"};
// byName casts the index to LayerMotionUnit, so this order must match that enum.
constexpr std::array<std::string_view, 4> kUnits{"whole", "line", "word", "letter"};

// The first value whose name equals the member exactly, or none.
template <typename Enum, size_t N>
std::optional<Enum> byName(const std::array<std::string_view, N>& names, const Json& map, const char* key) {
    const auto it = map.find(key);
    if (it == map.end() || !it->is_string()) return std::nullopt;
    // Borrows the stored string instead of copying it. The comparison is case-sensitive, so "Fade"
    // does not match "fade".
    const std::string& name = it->template get_ref<const std::string&>();
    for (size_t i = 0; i < N; ++i)
        if (names[i] == name) return static_cast<Enum>(i);
    return std::nullopt;
}

// Rounded half away from zero; huge values are clamped later, so saturate rather than overflow.
std::optional<int64_t> roundedMs(const Json& map, const char* key) {
    const auto it = map.find(key);
    if (it == map.end()) return std::nullopt;
    const std::optional<double> number = finiteNumber(*it);
    if (!number) return std::nullopt;
    // The clamp must come before the cast, as converting an out-of-range double to int64_t is
    // undefined. A value of 1e20 becomes 1e15 here, and clamped() later brings it down to 10000.
    return static_cast<int64_t>(std::clamp(std::round(*number), -1e15, 1e15));
}

}  // namespace

std::string_view layerMotionKindName(LayerMotionKind kind) {
    return kKinds[static_cast<size_t>(kind)];
}
std::string layerMotionKindText(LayerMotionKind kind) {
    return "LayerMotionKind." + std::string(layerMotionKindName(kind));
}
std::string_view transitionDirectionName(TransitionDirection direction) {
    return kDirections[static_cast<size_t>(direction)];
}

// Timing is not clamped here, so a caller that needs the allowed range has to call clamped() on
// the result.
LayerMotionPhase LayerMotionPhase::copyWith(std::optional<LayerMotionKind> newKind, std::optional<int64_t> newDuration,
                                            std::optional<int64_t> newDelay, std::optional<LayerMotionUnit> newUnit,
                                            std::optional<VectorPath> newPath, bool clearPath) const {
    // The initialisers are positional and must follow the member order of LayerMotionPhase.
    // clearPath wins over a path given in the same call.
    return LayerMotionPhase{newKind.value_or(kind),
                            newDuration.value_or(durationMs),
                            newDelay.value_or(delayMs),
                            direction,
                            newUnit.value_or(unit),
                            clearPath ? std::nullopt : (newPath ? std::move(newPath) : path),
                            orient};
}

LayerMotionPhase LayerMotionPhase::clamped() const {
    LayerMotionPhase copy = *this;
    copy.durationMs = std::clamp(durationMs, kMinDurationMs, kMaxDurationMs);
    copy.delayMs = std::clamp(delayMs, int64_t{0}, kMaxDelayMs);
    return copy;
}

size_t LayerMotionPhase::hash() const {
    size_t h = static_cast<size_t>(kind);
    h = hashCombine(h, static_cast<size_t>(durationMs));
    h = hashCombine(h, static_cast<size_t>(delayMs));
    h = hashCombine(h, static_cast<size_t>(direction));
    h = hashCombine(h, static_cast<size_t>(unit));
    // The 5 stands in for a missing path, and orient below adds 1 or 2, so each member always
    // contributes to the hash.
    h = hashCombine(h, path ? path->hash() : 5);
    return hashCombine(h, orient ? 1 : 2);
}

Json LayerMotionPhase::toJson() const {
    // A phase of kind none is written as null whatever its other members hold, so its timing and
    // path do not survive a save.
    if (isNone()) return Json();
    Json json = Json::object();
    json["kind"] = std::string(layerMotionKindName(kind));
    // Must stay equal to the fallback in fromJson; if only one of them changed, a duration left
    // out here would read back as a different one.
    if (durationMs != 600) json["durationMs"] = durationMs;
    if (delayMs != 0) json["delayMs"] = delayMs;
    if (direction != TransitionDirection::left) json["direction"] = std::string(transitionDirectionName(direction));
    writeLayerMotionUnit(json, unit);
    if (path) json["path"] = path->toJson();
    if (orient) json["orient"] = true;
    return json;
}

LayerMotionPhase LayerMotionPhase::fromJson(const Json& value) {
    if (!value.is_object()) return LayerMotionPhase{};
    const std::optional<LayerMotionKind> kind = byName<LayerMotionKind>(kKinds, value, "kind");
    // Without a known kind the other members mean nothing, so the whole phase goes back to its
    // defaults, including any duration that was given.
    if (!kind || *kind == LayerMotionKind::none) return LayerMotionPhase{};
    LayerMotionPhase phase;
    phase.kind = *kind;
    phase.durationMs = roundedMs(value, "durationMs").value_or(600);
    phase.delayMs = roundedMs(value, "delayMs").value_or(0);
    phase.direction = byName<TransitionDirection>(kDirections, value, "direction").value_or(TransitionDirection::left);
    phase.unit = byName<LayerMotionUnit>(kUnits, value, "unit").value_or(LayerMotionUnit::whole);
    // The path is read for any kind, not just for a path motion.
    if (const auto it = value.find("path"); it != value.end() && it->is_object()) {
        try {
            phase.path = VectorPath::fromJson(*it);
        } catch (const std::invalid_argument&) {
            // An unreadable path leaves the motion without one; the rest still reads.
        }
    }
    const auto orient = value.find("orient");
    // Only a JSON true counts; the number 1 or the string "true" leaves orient off.
    phase.orient = orient != value.end() && *orient == true;
    // A duration of 50.5 was rounded to 51 and is raised to 100 here; a delay of -20 becomes 0.
    return phase.clamped();
}

size_t LayerAnimation::hash() const {
    return hashCombine(in.hash(), out.hash());
}

Json LayerAnimation::toJson() const {
    if (isNone()) return Json();
    Json json = Json::object();
    // A still phase is left out rather than written as null; fromJson reads an absent member as a
    // motionless phase.
    if (!in.isNone()) json["in"] = in.toJson();
    if (!out.isNone()) json["out"] = out.toJson();
    return json;
}

LayerAnimation LayerAnimation::fromJson(const Json& value) {
    if (!value.is_object()) return LayerAnimation{};
    const auto in = value.find("in");
    const auto out = value.find("out");
    return LayerAnimation{in == value.end() ? LayerMotionPhase{} : LayerMotionPhase::fromJson(*in),
                          out == value.end() ? LayerMotionPhase{} : LayerMotionPhase::fromJson(*out)};
}

}  // namespace vd
