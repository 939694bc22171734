/*
 * Translates a base style plus a sorted run list into a span tree, or into the style of one
 * character. A root span carries the base style with the pass's colour, and its children carry
 * just what their run changes, so whatever a child leaves unset comes from the root. The pass's
 * mode picks the colour of each child and of the text between runs. Hidden text gets a transparent
 * colour and stays in the tree, so that it still takes part in layout.
 */
#include "layers/text/text_span_builder.h"

#include "core/fill/fill_paint.h"
#include "core/fill/fill_style.h"

#include <algorithm>

namespace vd {
namespace {

constexpr std::uint32_t kTransparent = 0x00000000u;

// In these modes the text covered by no run must not show, so it needs an explicit transparent
// colour instead of the root's.
bool hidesGaps(RunFillMode mode) {
    return mode == RunFillMode::runFillsOnly || mode == RunFillMode::solidRunsOnly || mode == RunFillMode::singleRun;
}

bool isGradient(const TextStyleRun& run) { return run.fill && run.fill->isGradient(); }

// The range alone identifies the run, which is enough because the runs of a well-formed list do
// not overlap.
bool isSolo(const TextStyleRun& run, const std::optional<TextStyleRun>& solo) {
    return solo && solo->s == run.s && solo->e == run.e;
}

// Decides whether a gradient run may get its shader; colorFor settles the flat colours and asks
// this one just for the solo run.
bool runPaintsIn(const TextStyleRun& run, RunFillMode mode, const std::optional<TextStyleRun>& solo) {
    switch (mode) {
        case RunFillMode::layerGradientBase: return false;
        case RunFillMode::solidRunsOnly: return !isGradient(run);
        case RunFillMode::singleRun: return isSolo(run, solo);
        default: return true;
    }
}

// No value means that the run sets no colour and keeps the root's. In layerGradientBase a run with
// a fill is therefore made transparent while one without a fill shows the pass colour, and in
// singleRun the solo run takes the pass colour, not its own. A gradient run's flat colour is that
// of its first stop.
std::optional<std::uint32_t> colorFor(const TextStyleRun& run, RunFillMode mode,
                                      const std::optional<TextStyleRun>& solo) {
    switch (mode) {
        case RunFillMode::normal: return run.color();
        case RunFillMode::layerGradientBase:
            return run.fill ? std::optional(kTransparent) : std::nullopt;
        case RunFillMode::gradientRunsMasked: return isGradient(run) ? std::optional(kTransparent) : run.color();
        case RunFillMode::runFillsOnly: return run.fill ? run.color() : std::optional(kTransparent);
        case RunFillMode::solidRunsOnly:
            return run.fill && run.fill->isSolid() ? run.color() : std::optional(kTransparent);
        case RunFillMode::singleRun:
            return runPaintsIn(run, mode, solo) ? std::nullopt : std::optional(kTransparent);
    }
    return std::nullopt;
}

// The result states both kinds at once, so the one the run leaves unset has to be taken from the
// base: on an underlined base, a run that sets just lineThrough gets both. A run that sets
// underline to false there gets a decoration with no kinds, which is not the same as no
// decoration, since the latter would leave the base's underline in place.
std::optional<TextDecoration> decorationFor(const TextStyleRun& run, const TextStyle& base) {
    if (!run.underline && !run.lineThrough) return std::nullopt;
    const bool baseUnder = base.decoration && base.decoration->has(TextDecorationKind::underline);
    const bool baseThrough = base.decoration && base.decoration->has(TextDecorationKind::lineThrough);
    TextDecoration decoration;
    if (run.underline.value_or(baseUnder)) decoration.kinds |= std::uint8_t(TextDecorationKind::underline);
    if (run.lineThrough.value_or(baseThrough)) decoration.kinds |= std::uint8_t(TextDecorationKind::lineThrough);
    return decoration;
}

// Collects what the run changes. The colour has three outcomes: with a pass foreground nothing is
// set, so the root's foreground holds; with a usable shader the foreground is set; otherwise
// colorFor decides. Sizes and spacings are multiplied by scale here, while the base style is used
// as it comes.
TextStyle deltaStyle(const TextStyleRun& run, const TextStyle& base, const SpanPass& pass,
                     const std::optional<TextStyleRun>& solo, double scale) {
    TextStyle delta;
    delta.decoration = decorationFor(run, base);
    std::optional<Paint> shader;
    if (!pass.foreground && isGradient(run) && runPaintsIn(run, pass.mode, solo) && pass.runFillRect) {
        const std::optional<QRectF> rect = pass.runFillRect(run);
        // An empty or inverted rectangle gives no shader, and the run falls back to its flat
        // colour.
        if (rect && rect->left() < rect->right() && rect->top() < rect->bottom())
            shader = runFillShaderPaint(*run.fill->gradient(), *rect);
    }
    if (run.fontFamily && !run.fontFamily->empty()) delta.family = QString::fromStdString(*run.fontFamily);
    if (run.fontSize) delta.fontSize = *run.fontSize * scale;
    if (run.fontWeight) delta.weight = int(*run.fontWeight);
    if (run.fontStyle) delta.italic = *run.fontStyle == QFont::StyleItalic;
    if (run.letterSpacing) delta.letterSpacing = *run.letterSpacing * scale;
    if (shader)
        delta.foreground = std::move(shader);
    else if (!pass.foreground)
        delta.color = colorFor(run, pass.mode, solo);
    return delta;
}

// The foreground wins over the colour override; with neither, the base colour stays.
TextStyle passStyle(const TextStyle& base, const SpanPass& pass) {
    TextStyle style = base;
    if (pass.foreground)
        style.foreground = pass.foreground;
    else if (pass.colorOverride)
        style.color = pass.colorOverride;
    return style;
}

}  // namespace

TextStyle baseTextStyleFor(const std::string& fontFamily, QFont::Style fontStyle, QFont::Weight fontWeight,
                           double fontSize, double letterSpacing, std::optional<double> lineHeight, bool lineThrough,
                           bool underline) {
    TextStyle style;
    style.fontSize = fontSize;
    style.weight = int(fontWeight);
    style.italic = fontStyle == QFont::StyleItalic;
    // Zero spacing and, below, an empty decoration or family stay unset instead of being written
    // as values.
    if (letterSpacing != 0) style.letterSpacing = letterSpacing;
    style.height = lineHeight;
    TextDecoration decoration;
    if (underline) decoration.kinds |= std::uint8_t(TextDecorationKind::underline);
    if (lineThrough) decoration.kinds |= std::uint8_t(TextDecorationKind::lineThrough);
    if (decoration.kinds != 0) style.decoration = decoration;
    if (!fontFamily.empty()) style.family = QString::fromStdString(fontFamily);
    return style;
}

// Walks the runs with a cursor and fills the text between them with gap spans. For "Hello world"
// and one run [0, 5) the children are "Hello" in the run's style and " world" in the gap style.
// The children's texts must add up to the whole text in order, since offsets into the paragraph
// are used as offsets into the content; this needs runs that are sorted and do not overlap.
TextSpan buildStyledSpan(const TextStyle& baseStyle, const QString& text, const TextStyleRuns& runs,
                         const SpanPass& pass, double scale) {
    TextSpan root;
    root.style = passStyle(baseStyle, pass);
    // Without runs the root holds the text itself and needs no children.
    if (runs.empty() || text.isEmpty()) {
        root.text = text;
        return root;
    }
    TextStyle gap;
    if (hidesGaps(pass.mode)) gap.color = kTransparent;
    const qsizetype length = text.size();
    qsizetype cursor = 0;
    for (const TextStyleRun& run : runs) {
        // The list is sorted by start, so no later run can reach into the text either.
        if (run.s >= length) break;
        const qsizetype s = std::clamp<qsizetype>(run.s, 0, length), e = std::clamp<qsizetype>(run.e, 0, length);
        if (s >= e) continue;
        if (cursor < s) root.children.push_back(TextSpan{gap, text.mid(cursor, s - cursor), {}});
        root.children.push_back(TextSpan{deltaStyle(run, baseStyle, pass, std::nullopt, scale), text.mid(s, e - s), {}});
        cursor = e;
    }
    if (cursor < length) root.children.push_back(TextSpan{gap, text.mid(cursor), {}});
    return root;
}

// Gives one character the style that buildStyledSpan would spread over root and child, merged into
// one. An offset outside the runs yields the pass style, made transparent where the mode hides
// gaps.
TextStyle resolveStyleAt(const TextStyleRuns& runs, qsizetype offset, const TextStyle& baseStyle,
                         const SpanPass& pass, const std::optional<TextStyleRun>& soloRun) {
    TextStyle style = passStyle(baseStyle, pass);
    const std::optional<TextStyleRun> run = runAt(runs, offset);
    if (!run) {
        if (hidesGaps(pass.mode) && !pass.foreground) style.color = kTransparent;
        return style;
    }
    // Without the rectangle callback no shader is made, so a gradient run resolves to a flat
    // colour.
    SpanPass plain = pass;
    plain.runFillRect = {};
    return deltaStyle(*run, baseStyle, plain, soloRun, 1).inheriting(style);
}

bool runsCarryFill(const TextStyleRuns& runs) {
    return std::ranges::any_of(runs, [](const TextStyleRun& r) { return r.fill.has_value(); });
}

bool runsCarrySolidFill(const TextStyleRuns& runs) {
    return std::ranges::any_of(runs, [](const TextStyleRun& r) { return r.fill && !r.fill->isGradient(); });
}

TextStyleRuns gradientRunsOf(const TextStyleRuns& runs) {
    TextStyleRuns out;
    std::ranges::copy_if(runs, std::back_inserter(out), isGradient);
    return out;
}

TextStyleRuns runsWithoutFill(const TextStyleRuns& runs) {
    // A run that set nothing but a fill disappears, and the list stays sorted.
    return clearRunProperties(runs, {TextRunProperty::fill});
}

Paint runFillShaderPaint(const GradientFill& gradient, const QRectF& rect) {
    return fillPaintOf(FillStyle(gradient), rect);
}

}  // namespace vd
