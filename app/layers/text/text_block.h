// The laid-out text of a text layer for one paint pass: one paragraph, or placed lines (wrapped
// around obstacles or fitted to the width) each painted by a paragraph of its own.
#pragma once

#include "framework/canvas/paragraph.h"
#include "layers/text/wrapped_text_layout.h"

#include <QPointF>

#include <cmath>
#include <memory>
#include <mutex>
#include <optional>
#include <vector>

namespace vd {

class Canvas;

class TextBlock {
  public:
    virtual ~TextBlock() = default;
    virtual void paint(Canvas& canvas, QPointF offset) const = 0;
    virtual double width() const = 0;
    virtual double height() const = 0;
    // Boxes of [start, end) of the content in block coordinates.
    virtual std::vector<TextBox> boxesForSelection(qsizetype start, qsizetype end,
                                                   BoxHeightStyle height = BoxHeightStyle::tight) const = 0;
    // The distance from the block's top to the first line's baseline.
    virtual double firstBaseline() const = 0;
};

// One paragraph laid out between two widths when first measured. Painted at a fixed width, it is
// never laid out for the paint: a recording lays it out where it plays (a long text costs the
// recording thread nothing).
class PlainTextBlock final : public TextBlock {
  public:
    PlainTextBlock(Paragraph unlaid, double minWidth, double maxWidth);
    void paint(Canvas& canvas, QPointF offset) const override;
    double width() const override;
    double height() const override;
    std::vector<TextBox> boxesForSelection(qsizetype start, qsizetype end, BoxHeightStyle height) const override;
    double firstBaseline() const override;

  private:
    const Paragraph& laidOut() const;
    // The width the layout takes without laying out: both bounds the same finite width.
    std::optional<double> fixedWidth() const;

    std::shared_ptr<const Paragraph> _unlaid;
    double _minWidth;
    double _maxWidth;
    mutable std::once_flag _laying;
    mutable std::optional<Paragraph> _laidOut;
};

class WrappedTextBlock final : public TextBlock {
  public:
    WrappedTextBlock(WrappedTextLayout layout, SpanBuilder spans, TextAlign align);
    ~WrappedTextBlock() override;
    void paint(Canvas& canvas, QPointF offset) const override;
    double width() const override;
    double height() const override { return _layout.height; }
    std::vector<TextBox> boxesForSelection(qsizetype start, qsizetype end, BoxHeightStyle height) const override;
    double firstBaseline() const override;

  private:
    Paragraph painterFor(const WrappedLine& line) const;

    WrappedTextLayout _layout;
    SpanBuilder _spans;
    TextAlign _align;
    std::vector<Paragraph> _painters;  // one per line, made with the block
};

}  // namespace vd
