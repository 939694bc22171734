// The one translation of a text layer's format into styled spans: the base style, the style runs
// as child spans, and the colour mode of a paint pass, which decides what paints and what stays
// transparent while every pass keeps the same line breaks and glyph positions.
#pragma once

#include "framework/canvas/text_style.h"
#include "layers/text_runs/text_runs.h"

#include <QFont>
#include <QRectF>

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace vd {

class GradientFill;

enum class RunFillMode : std::uint8_t {
    normal,              // runs paint in their colours, gradient runs with their shaders
    layerGradientBase,   // runs with a fill paint nothing, the rest in the pass colour
    gradientRunsMasked,  // gradient runs paint nothing
    runFillsOnly,        // only runs with a fill paint
    solidRunsOnly,       // only runs with a solid fill paint
    singleRun,           // only the solo run paints
};

// The rectangle, in canvas coordinates, that a gradient run's shader spans; none: no shader.
using RunFillRect = std::function<std::optional<QRectF>(const TextStyleRun&)>;

struct SpanPass {
    RunFillMode mode = RunFillMode::normal;
    std::optional<std::uint32_t> colorOverride{};
    std::optional<Paint> foreground{};  // replaces every colour of the pass (the outline)
    RunFillRect runFillRect{};
};

TextStyle baseTextStyleFor(const std::string& fontFamily, QFont::Style fontStyle, QFont::Weight fontWeight,
                           double fontSize, double letterSpacing = 0, std::optional<double> lineHeight = {},
                           bool lineThrough = false, bool underline = false);

// The text with the runs as child spans (offsets into text), their sizes and spacings times scale.
TextSpan buildStyledSpan(const TextStyle& baseStyle, const QString& text, const TextStyleRuns& runs,
                         const SpanPass& pass = {}, double scale = 1);

// The full style of the character at offset.
TextStyle resolveStyleAt(const TextStyleRuns& runs, qsizetype offset, const TextStyle& baseStyle,
                         const SpanPass& pass = {}, const std::optional<TextStyleRun>& soloRun = {});

bool runsCarryFill(const TextStyleRuns& runs);
bool runsCarrySolidFill(const TextStyleRuns& runs);
TextStyleRuns gradientRunsOf(const TextStyleRuns& runs);
// The runs with their fills removed.
TextStyleRuns runsWithoutFill(const TextStyleRuns& runs);

// A fill paint whose shader is the gradient laid over the rectangle.
Paint runFillShaderPaint(const GradientFill& gradient, const QRectF& rect);

}  // namespace vd
