/*
 * Paints and measures text in two ways. PlainTextBlock keeps an unlaid paragraph and lays out a
 * copy of it once, on construction or on the first measurement; at a fixed width its paint passes
 * the canvas a deferred job instead. WrappedTextBlock builds one paragraph per line up front
 * through painterFor and adds the line's origin whenever it paints or reports boxes. Its
 * paragraphs and layout lines are matched by index, so the two lists must stay in the same order.
 */
#include "layers/text/text_block.h"

#include "framework/canvas/canvas.h"
#include "framework/canvas/paragraph.h"
#include "layers/text/text_painter.h"

#include <algorithm>
#include <limits>

namespace vd {

PlainTextBlock::PlainTextBlock(Paragraph unlaid, double minWidth, double maxWidth)
    : _unlaid(std::make_shared<const Paragraph>(std::move(unlaid))), _minWidth(minWidth), _maxWidth(maxWidth) {
    // A width the text sets is laid out at once, in the fonts of now.
    if (!fixedWidth()) laidOut();
}

void PlainTextBlock::paint(Canvas& canvas, QPointF offset) const {
    const std::optional<double> fixed = fixedWidth();
    if (!fixed) return canvas.drawParagraph(laidOut(), offset);
    // The job holds the shared paragraph, width and offset by value and nothing of the block, so
    // it can run after the block is gone. It lays out a copy, since the paragraph is shared and
    // const.
    canvas.drawDeferred([unlaid = _unlaid, width = *fixed, offset](Canvas& c) {
        Paragraph local = unlaid->unlaidCopy();
        local.layout(width);
        c.drawParagraph(local, offset);
    });
}

double PlainTextBlock::width() const {
    return laidOut().width();
}
double PlainTextBlock::height() const {
    return laidOut().height();
}
double PlainTextBlock::firstBaseline() const {
    return laidOut().alphabeticBaseline();
}

std::vector<TextBox> PlainTextBlock::boxesForSelection(qsizetype start, qsizetype end, BoxHeightStyle height) const {
    return laidOut().boxesForRange(int(start), int(end), height);
}

// The once flag lets const callers on several threads ask at the same time: one lays out, the
// others wait. The result is never replaced, so the reference holds as long as the block.
const Paragraph& PlainTextBlock::laidOut() const {
    std::call_once(_laying, [this] {
        _laidOut.emplace(_unlaid->unlaidCopy());
        _laidOut->layoutBetween(_minWidth, _maxWidth);
    });
    return *_laidOut;
}

// Bounds 200 and 200 give 200; bounds 0 and 200, or an infinite maximum, give none.
std::optional<double> PlainTextBlock::fixedWidth() const {
    // layoutBetween lays such a paragraph out at maxWidth and keeps that width.
    if (std::isfinite(_maxWidth) && _maxWidth > 0 && _minWidth >= _maxWidth) return _maxWidth;
    return std::nullopt;
}

WrappedTextBlock::WrappedTextBlock(WrappedTextLayout layout, SpanBuilder spans, TextAlign align)
    : _layout(std::move(layout)), _spans(std::move(spans)), _align(align) {
    _painters.reserve(_layout.lines.size());
    for (const WrappedLine& line : _layout.lines) _painters.push_back(painterFor(line));
}

WrappedTextBlock::~WrappedTextBlock() = default;

Paragraph WrappedTextBlock::painterFor(const WrappedLine& line) const {
    const LineBehaviour behaviour = line.firstBand ? LineBehaviour::firstLine : LineBehaviour::laterLine;
    const auto [start, end] = line.range;
    if (_align != TextAlign::justify || line.endsParagraph)
        return laidOutPainter(_spans(start, end), _align, behaviour, line.width, line.width);
    // Justified through word spacing: the line's words spread over its slot.
    TextSpan whole = _spans(start, end);
    // Text is gathered with a span's own text before its children, so that positions in it count
    // from the start of the line's range.
    QString plain;
    const auto collect = [&](const auto& self, const TextSpan& span) -> void {
        plain += span.text;
        for (const TextSpan& child : span.children) self(self, child);
    };
    collect(collect, whole);
    // Trailing whitespace is cut first; otherwise the spaces at a line break would take a share of
    // the slack and the last word would miss the right edge.
    qsizetype trimmed = plain.size();
    while (trimmed > 0 && plain.at(trimmed - 1).isSpace()) --trimmed;
    const qsizetype gaps = plain.left(trimmed).count(QChar(' '));
    TextSpan kept = _spans(start, start + trimmed);
    const double natural =
        laidOutPainter(kept, TextAlign::left, behaviour, 0, std::numeric_limits<double>::infinity()).width();
    // With slot 200, natural width 180 and 4 gaps each space widens by 5. A single word, or a line
    // that already fills its slot, is laid out left-aligned below.
    if (gaps > 0 && line.width - natural > 0) {
        TextSpan spread;
        spread.style.wordSpacing = (line.width - natural) / double(gaps);
        spread.children.push_back(std::move(kept));
        // The unbounded maximum keeps a rounding error in the spacing from pushing the last word
        // onto a second line.
        return laidOutPainter(std::move(spread), TextAlign::left, behaviour, line.width,
                              std::numeric_limits<double>::infinity());
    }
    return laidOutPainter(std::move(kept), TextAlign::left, behaviour, line.width, line.width);
}

void WrappedTextBlock::paint(Canvas& canvas, QPointF offset) const {
    for (size_t i = 0; i < _painters.size(); ++i) canvas.drawParagraph(_painters[i], offset + _layout.lines[i].origin);
}

double WrappedTextBlock::width() const {
    double width = 0;
    // The right edge counts, not the width alone: a line at x = -3 with width 103 reaches 100.
    for (const WrappedLine& line : _layout.lines) width = std::max(width, line.origin.x() + line.width);
    return width;
}

double WrappedTextBlock::firstBaseline() const {
    return _painters.empty() ? 0 : _layout.lines.front().origin.y() + _painters.front().alphabeticBaseline();
}

std::vector<TextBox> WrappedTextBlock::boxesForSelection(qsizetype start, qsizetype end, BoxHeightStyle height) const {
    std::vector<TextBox> boxes;
    for (size_t i = 0; i < _painters.size(); ++i) {
        const WrappedLine& line = _layout.lines[i];
        const qsizetype s = std::max(start, line.range.first), t = std::min(end, line.range.second);
        if (s >= t) continue;
        // A justified line's paragraph lacks the trimmed whitespace and can be shorter than its
        // range, hence the clamp below.
        const qsizetype length = _painters[i].text().size();
        for (TextBox box : _painters[i].boxesForRange(int(std::clamp<qsizetype>(s - line.range.first, 0, length)),
                                                      int(std::clamp<qsizetype>(t - line.range.first, 0, length)),
                                                      height)) {
            box.rect.translate(line.origin);
            boxes.push_back(box);
        }
    }
    return boxes;
}

}  // namespace vd
