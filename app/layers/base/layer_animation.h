// A layer's entrance ("in") and exit ("out") motions, each a kind with its timing, direction,
// text unit and, for a path motion, its path.
#pragma once

#include "core/geometry/vector_path.h"
#include "core/units/layer_motion_unit.h"
#include "framework/values/json.h"

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace vd {

enum class LayerMotionKind { none, fade, rise, drop, slide, pop, zoom, wipe, blur, typewriter, tracking, path };
enum class TransitionDirection { left, right, up, down };

std::string_view layerMotionKindName(LayerMotionKind kind);
// "LayerMotionKind." followed by the value's name.
std::string layerMotionKindText(LayerMotionKind kind);
std::string_view transitionDirectionName(TransitionDirection direction);

struct LayerMotionPhase {
    static constexpr int64_t kMinDurationMs = 100;
    static constexpr int64_t kMaxDurationMs = 10000;
    static constexpr int64_t kMaxDelayMs = 10000;

    LayerMotionKind kind = LayerMotionKind::none;
    int64_t durationMs = 600;
    int64_t delayMs = 0;
    TransitionDirection direction = TransitionDirection::left;
    LayerMotionUnit unit = LayerMotionUnit::whole;
    std::optional<VectorPath> path{};
    bool orient = false;

    // direction and orient are carried over, as the editor's motion menu sets them apart.
    LayerMotionPhase copyWith(std::optional<LayerMotionKind> kind = std::nullopt,
                              std::optional<int64_t> durationMs = std::nullopt,
                              std::optional<int64_t> delayMs = std::nullopt,
                              std::optional<LayerMotionUnit> unit = std::nullopt,
                              std::optional<VectorPath> path = std::nullopt, bool clearPath = false) const;
    // Duration into 100..10000 ms, delay into 0..10000 ms.
    LayerMotionPhase clamped() const;

    bool isNone() const { return kind == LayerMotionKind::none; }
    bool operator==(const LayerMotionPhase& other) const = default;
    size_t hash() const;

    // Null for kind none; otherwise "kind" and the members that differ from their defaults.
    Json toJson() const;
    // Never fails: unreadable parts take their defaults; the result is clamped.
    static LayerMotionPhase fromJson(const Json& value);
};

struct LayerAnimation {
    LayerMotionPhase in{};
    LayerMotionPhase out{};

    LayerAnimation copyWith(std::optional<LayerMotionPhase> in = std::nullopt,
                            std::optional<LayerMotionPhase> out = std::nullopt) const {
        return LayerAnimation{in.value_or(this->in), out.value_or(this->out)};
    }

    bool isNone() const { return in.isNone() && out.isNone(); }
    bool operator==(const LayerAnimation& other) const = default;
    size_t hash() const;

    // Null when there is no motion; otherwise "in" and "out", each only when it moves.
    Json toJson() const;
    // Never fails: anything but a map is no animation.
    static LayerAnimation fromJson(const Json& value);
};

}  // namespace vd
