// The vector art on a home-screen tile: shape and text elements drawn in a design box
// (100 x 100 for every built-in art), and how the art depends on the fixed now.
#pragma once

#include "core/constants/home_screen_now.h"
#include "framework/canvas/blend_mode.h"
#include "framework/canvas/paint.h"
#include "core/fill/fill_style.h"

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

// "MarkLiveness." followed by the value's name.
std::string markLivenessText(MarkLiveness liveness);

// shape: a gradient spans the element's own drawn bounds; mark: the whole art rectangle,
// so several elements share one gradient.
enum class GradientAnchor { shape, mark };

struct StrokeSpec {
    double widthFraction = 0;  // of the shortest side of the art rectangle
    StrokeCap cap = StrokeCap::round;
    StrokeJoin join = StrokeJoin::round;

    bool operator==(const StrokeSpec& other) const = default;
    size_t hash() const;
};

// What every shape builder is given.
struct ArtCtx {
    const HomeScreenNow& now;
};

using ArtPathBuilder = QPainterPath (*)(const ArtCtx&);
using ArtTextBuilder = std::string (*)(const HomeScreenNow&);

struct ShapeElement {
    ArtPathBuilder path = nullptr;
    FillStyle fill = SolidFill{};
    std::optional<StrokeSpec> stroke{};  // stroked instead of filled when present
    GradientAnchor anchor = GradientAnchor::shape;
    bool shadow = false;  // a soft shadow under the element
    std::optional<BlendMode> blendMode{};

    ShapeElement copyWith(std::optional<ArtPathBuilder> path = std::nullopt,
                          std::optional<FillStyle> fill = std::nullopt, std::optional<StrokeSpec> stroke = std::nullopt,
                          std::optional<GradientAnchor> anchor = std::nullopt,
                          std::optional<bool> shadow = std::nullopt, std::optional<BlendMode> blendMode = std::nullopt,
                          bool clearStroke = false, bool clearBlendMode = false) const;

    // Builders compare by identity: the same function builds the same outline.
    bool operator==(const ShapeElement& other) const = default;
    size_t hash() const;
};

struct TextElement {
    ArtTextBuilder text = nullptr;
    double sizeFraction = 0;  // font size over the art rectangle's shortest side
    int fontWeight = 400;
    uint32_t color = 0xFF000000u;
    QPointF center{};  // in design-box coordinates

    // Throws std::invalid_argument for a non-finite number.
    TextElement copyWith(std::optional<ArtTextBuilder> text = std::nullopt,
                         std::optional<double> sizeFraction = std::nullopt,
                         std::optional<int> fontWeight = std::nullopt, std::optional<uint32_t> color = std::nullopt,
                         std::optional<QPointF> center = std::nullopt) const;

    // QPointF's own == is fuzzy, so the centre compares exactly and this is not defaulted.
    bool operator==(const TextElement& other) const;
    size_t hash() const;
};

using ArtElement = std::variant<ShapeElement, TextElement>;

struct LayeredArt {
    QSizeF size{};  // an art without positive width and height draws nothing
    std::vector<ArtElement> elements{};
    MarkLiveness liveness = MarkLiveness::fixed;

    LayeredArt copyWith(std::optional<QSizeF> size = std::nullopt,
                        std::optional<std::vector<ArtElement>> elements = std::nullopt,
                        std::optional<MarkLiveness> liveness = std::nullopt) const;

    bool operator==(const LayeredArt& other) const;
    size_t hash() const;
};

}  // namespace vd
