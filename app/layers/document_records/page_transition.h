// How the video moves from one page to the next.
#pragma once

#include "framework/values/json.h"
#include "layers/base/layer_animation.h"

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>

namespace vd {

enum class TransitionKind {
    none,
    dissolve,
    slide,
    circleWipe,
    colorWipe,
    lineWipe,
    flow,
    stack,
    chop,
    smartMove,
    fadeColor,
    zoomIn,
    zoomOut,
    cover,
    reveal,
    split,
    boxWipe,
    diamondWipe,
    clockWipe,
    heartWipe,
    starWipe,
    blinds,
    checkerboard,
    cube,
    flip,
    spin,
    blur,
    pixelate,
    glitch,
    lightLeak,
};

const char* transitionKindName(TransitionKind kind);
std::optional<TransitionKind> transitionKindFromName(const std::string& name);
std::optional<TransitionDirection> transitionDirectionFromName(const std::string& name);

struct PageTransition {
    static constexpr int kMinMs = 200;
    static constexpr int kMaxMs = 2000;

    TransitionKind kind = TransitionKind::none;
    int ms = 500;
    TransitionDirection direction = TransitionDirection::left;
    uint32_t color = 0xFFFFFFFF;

    bool usesDirection() const;
    bool usesColor() const;

    PageTransition copyWith(std::optional<int> ms = std::nullopt) const;
    // ms brought into 200..2000.
    PageTransition clamped() const;

    bool operator==(const PageTransition& other) const = default;
    size_t hash() const;
    // "PageTransition(TransitionKind.slide, 500ms, TransitionDirection.left, 0xffffffff)".
    std::string toString() const;

    // None for kind none; else {"kind", "ms", "dir" when the kind uses a direction, "color" as
    // "#RRGGBBAA" when the kind uses a colour and it is not opaque white}.
    std::optional<Json> toJson() const;
    // Never fails: anything it cannot read falls back to the default transition or member.
    static PageTransition fromJson(const Json& value);
};

}  // namespace vd
