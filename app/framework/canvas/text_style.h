// The style of a span of styled text. Every attribute is optional: a span inherits what its
// own style leaves unset from its parent, and the paragraph's base font and colour from there.
#pragma once

#include "framework/canvas/paint.h"

#include <QPointF>
#include <QString>

#include <cstdint>
#include <optional>
#include <vector>

namespace vd {

enum class TextDecorationKind : std::uint8_t {
    none = 0,
    underline = 1,
    overline = 2,
    lineThrough = 4,
};

enum class TextDecorationStyle : std::uint8_t { solid, doubleLine, dotted, dashed, wavy };

struct TextDecoration {
    std::uint8_t kinds = 0;  // bits of TextDecorationKind; 0 removes an inherited decoration
    TextDecorationStyle style = TextDecorationStyle::solid;
    std::optional<std::uint32_t> color;  // ARGB; none: the text's colour
    double thickness = 1;                // a multiple of the font's own line thickness

    bool has(TextDecorationKind kind) const { return (kinds & std::uint8_t(kind)) != 0; }
    bool operator==(const TextDecoration&) const = default;
};

struct TextShadow {
    std::uint32_t color = 0xFF000000u;  // ARGB
    QPointF offset;
    double blurSigma = 0;  // standard deviation in local units

    bool operator==(const TextShadow&) const = default;
};

// An OpenType feature setting, e.g. {"kern", 0} or {"smcp", 1}.
struct FontFeature {
    QString tag;
    int value = 1;

    bool operator==(const FontFeature&) const = default;
};

struct TextStyle {
    std::optional<std::uint32_t> color;  // ARGB
    // Replaces the colour when set: a stroke paints outlines, a gradient or image shader fills.
    std::optional<Paint> foreground;
    std::optional<QString> family;
    std::optional<double> fontSize;  // pixels
    std::optional<int> weight;       // 100..900
    std::optional<bool> italic;
    std::optional<double> letterSpacing;  // pixels added after every glyph
    std::optional<double> wordSpacing;    // pixels added to every space
    std::optional<double> height;         // line height as a multiple of the font size
    std::optional<TextDecoration> decoration;
    std::optional<std::vector<TextShadow>> shadows;
    std::optional<std::vector<FontFeature>> fontFeatures;

    // This style with every unset attribute taken from parent.
    TextStyle inheriting(const TextStyle& parent) const;

    bool operator==(const TextStyle&) const = default;
};

// A span of styled text: its own text (drawn first) and then its children, in order.
struct TextSpan {
    TextStyle style;
    QString text;
    std::vector<TextSpan> children;

    bool operator==(const TextSpan&) const = default;
};

}  // namespace vd
