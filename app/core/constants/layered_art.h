// The vector art on a home-screen tile: shape and text elements drawn in a design box
// (100 x 100 for every built-in art), and how the art depends on the fixed now.
#pragma once

#include "core/constants/home_screen_now.h"
#include "framework/canvas/blend_mode.h"
#include "framework/canvas/paint.h"
#include "layers/fill/fill_style.h"

#include <QPainterPath>
#include <QPointF>
#include <QSizeF>

#include <cstdint>
#include <optional>
#include <string>
#include <variant>
#include <vector>

namespace vd {

// fixed: never changes; daily: shows the date; live: shows the time.
enum class MarkLiveness { fixed, daily, live };

// shape: a gradient spans the element's own drawn bounds; mark: the whole art rectangle,
// so several elements share one gradient.
enum class GradientAnchor { shape, mark };

struct StrokeSpec {
    const double widthFraction = 0;  // of the shortest side of the art rectangle
    const StrokeCap cap = StrokeCap::round;
    const StrokeJoin join = StrokeJoin::round;

    bool operator==(const StrokeSpec& other) const = default;
};

// What every shape builder is given.
struct ArtCtx {
    const HomeScreenNow& now;
};

using ArtPathBuilder = QPainterPath (*)(const ArtCtx&);
using ArtTextBuilder = std::string (*)(const HomeScreenNow&);

struct ShapeElement {
    const ArtPathBuilder path = nullptr;
    const FillStyle fill = SolidFill{};
    const std::optional<StrokeSpec> stroke{};  // stroked instead of filled when present
    const GradientAnchor anchor = GradientAnchor::shape;
    const bool shadow = false;  // a soft shadow under the element
    const std::optional<BlendMode> blendMode{};

    bool operator==(const ShapeElement& other) const = default;
};

struct TextElement {
    const ArtTextBuilder text = nullptr;
    const double sizeFraction = 0;  // font size over the art rectangle's shortest side
    const int fontWeight = 400;
    const uint32_t color = 0xFF000000u;
    const QPointF center{};  // in design-box coordinates

    bool operator==(const TextElement& other) const = default;
};

using ArtElement = std::variant<ShapeElement, TextElement>;

struct LayeredArt {
    const QSizeF size{};  // an art without positive width and height draws nothing
    const std::vector<ArtElement> elements{};
    const MarkLiveness liveness = MarkLiveness::fixed;

    bool operator==(const LayeredArt& other) const = default;
};

}  // namespace vd
