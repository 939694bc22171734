// The laid-out text of a text layer for one paint pass: one paragraph, or placed lines (wrapped
// around obstacles or fitted to the width) each painted by a paragraph of its own.
#pragma once

#include "framework/canvas/paragraph.h"
#include "layers/text/wrapped_text_layout.h"

#include <QPointF>

#include <memory>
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

class PlainTextBlock final : public TextBlock {
  public:
    explicit PlainTextBlock(std::shared_ptr<const Paragraph> painter) : _painter(std::move(painter)) {}
    void paint(Canvas& canvas, QPointF offset) const override;
    double width() const override;
    double height() const override;
    std::vector<TextBox> boxesForSelection(qsizetype start, qsizetype end, BoxHeightStyle height) const override;
    double firstBaseline() const override;

  private:
    std::shared_ptr<const Paragraph> _painter;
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
