// The layout members of TextLayer: the late fields, made once per value and font generation.
#include "layers/text/text_layer.h"

#include "core/fonts/font_generation.h"
#include "layers/text/text_layout_memo.h"
#include "layers/text/text_painter.h"
#include "layers/text/text_span_source.h"

#include <limits>

namespace vd {

TextLayoutMemo& TextLayer::memo() const { return *_memo; }

// Wrapping needs a fixed, positive width to break lines against. It wins over line fitting, since
// fitsLines() refuses whenever this holds.
bool TextLayer::takesWrapPath() const {
    return !_fields.wrapObstacles.empty() && _fields.hasFixedWidth && !_fields.ignoreWrap && !_fields.textPath &&
           bounds().width() > 0;
}

bool TextLayer::fitsLines() const {
    return _fields.fitLinesToWidth && _fields.hasFixedWidth && bounds().width() > 0 && !_fields.textPath &&
           !takesWrapPath();
}

TextStyle TextLayer::baseTextStyle() const {
    return baseTextStyleFor(_fields.fontFamily, _fields.fontStyle, _fields.fontWeight, _fields.fontSize,
                            _fields.letterSpacing, _fields.lineHeight, _fields.lineThrough, _fields.underline);
}

// The memo's optional has two levels: no value means not computed yet, a null pointer means
// computed and the layer does not fit its lines. Storing the null spares later calls the work.
std::shared_ptr<const FitLines> TextLayer::fit() const {
    TextLayoutMemo& m = memo();
    std::lock_guard guard(m.lock);
    m.renew(FontGeneration::current());
    if (!m.fit) {
        std::optional<FitLines> fitted;
        // Takes the stored runs, not layoutRuns(), which would call fit() again before the memo is
        // filled and never end.
        if (fitsLines()) fitted = computeFitLines(baseTextStyle(), _fields.content, _fields.runs, bounds().width());
        m.fit = fitted ? std::make_shared<const FitLines>(std::move(*fitted)) : nullptr;
    }
    return *m.fit;
}

TextStyleRuns TextLayer::layoutRuns() const {
    const auto fitted = fit();
    return fitted ? fitted->runs : _fields.runs;
}

std::shared_ptr<const TextBlock> TextLayer::layoutBlock() const {
    TextLayoutMemo& m = memo();
    std::lock_guard guard(m.lock);
    m.renew(FontGeneration::current());
    // createBlock() locks the memo again on this thread, which the recursive mutex allows. The
    // empty pass sets no colours, so this block serves for measuring.
    if (!m.block) m.block = createBlock(spanBuilderFor(_fields.content, baseTextStyle(), layoutRuns(), {}));
    return m.block;
}

std::shared_ptr<const TextBlock> TextLayer::createBlock(const SpanBuilder& spans) const {
    // Only the layout is shared between calls; the block itself is new each time, because spans
    // carries the colours of one paint pass. The fitted lines are set from the left whatever the
    // layer's alignment.
    if (const auto fitted = fit()) return std::make_shared<WrappedTextBlock>(fitted->layout, spans, TextAlign::left);
    if (takesWrapPath()) {
        TextLayoutMemo& m = memo();
        std::lock_guard guard(m.lock);
        // There is no renew() here because the fit() call above has just done it. The layout is
        // computed from plain spans, not the caller's, so what is kept does not depend on which
        // pass asked first.
        if (!m.wrapped)
            m.wrapped = computeWrappedLayout(_fields.content, _fields.wrapObstacles,
                                             spanBuilderFor(_fields.content, baseTextStyle(), _fields.runs, {}),
                                             _fields.textAlign, _fields.fontSize, bounds().width());
        return std::make_shared<WrappedTextBlock>(*m.wrapped, spans, _fields.textAlign);
    }
    const double width = bounds().width();
    // A fixed width of 200 gives limits 200 to 200, a free width 0 to 200, and a width of 0 leaves
    // the text unlimited.
    const double minWidth = _fields.hasFixedWidth && width > 0 ? width : 0;
    const double maxWidth = width > 0 ? width : std::numeric_limits<double>::infinity();
    return std::make_shared<PlainTextBlock>(
        textPainter(spans(0, _fields.content.size()), _fields.textAlign, LineBehaviour::firstLine), minWidth, maxWidth);
}

}  // namespace vd
