// A block of text laid out in lines with QTextLayout (HarfBuzz and FreeType underneath): plain
// text in one style, or a tree of styled spans. The text is never interpreted as markup.
#pragma once

#include "framework/canvas/text_style.h"

#include <QFont>
#include <QString>
#include <QTextOption>
#include <Qt>

#include <QRectF>

#include <cstdint>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

class QPainter;
class QTextLayout;
class QTransform;

namespace vd {

// A minimum line box for every line, whatever its spans hold.
struct StrutStyle {
    double fontSize = 0;       // pixels; 0: no strut
    double height = 1;         // multiple of fontSize
    bool forceHeight = false;  // every line exactly the strut's height
};

struct ParagraphStyle {
    QFont font;
    std::uint32_t color = 0xFF000000u;  // ARGB
    Qt::Alignment alignment = Qt::AlignLeft;
    int maxLines = 0;  // 0: no limit
    Qt::LayoutDirection direction = Qt::LeftToRight;
    // Ends the last line when maxLines cuts the text short (empty: cut without a mark).
    QString ellipsis;
    // Whether a span's line height also applies above the first line's ascent and below the
    // last line's descent (extra height is shared between ascent and descent in proportion).
    bool applyHeightToFirstAscent = true;
    bool applyHeightToLastDescent = true;
    std::optional<StrutStyle> strut;
};

struct LineMetrics {
    int start = 0;   // UTF-16 index of the line's first character
    int length = 0;  // UTF-16 units on the line
    double left = 0;
    double baseline = 0;  // from the top of the paragraph
    double ascent = 0;
    double descent = 0;
    double width = 0;
    double height = 0;
    double top = 0;  // of the line's box; the box ends where the next line's begins
};

enum class TextAffinity : std::uint8_t {
    upstream,    // the caret belongs to the character before (the end of a wrapped line)
    downstream,  // the caret belongs to the character after
};

struct TextPosition {
    int offset = 0;  // UTF-16 index
    TextAffinity affinity = TextAffinity::downstream;

    bool operator==(const TextPosition&) const = default;
};

enum class BoxHeightStyle : std::uint8_t {
    tight,  // the ascent and descent of the fonts
    max,    // the whole height of the line, leading included
};

struct TextBox {
    QRectF rect;
    Qt::LayoutDirection direction = Qt::LeftToRight;

    bool operator==(const TextBox&) const = default;
};

struct GlyphPosition {
    int line = 0;
    quint32 glyph = 0;  // glyph index in its font
    QPointF origin;     // on the baseline, paragraph coordinates
};

class Paragraph {
  public:
    Paragraph(QString text, ParagraphStyle style);
    // Styled text: the root span's style inherits the paragraph's font and colour.
    Paragraph(TextSpan root, ParagraphStyle style);
    ~Paragraph();
    Paragraph(Paragraph&&) noexcept;
    Paragraph& operator=(Paragraph&&) noexcept;

    // Breaks the text into lines no wider than width (infinity: only at line breaks).
    void layout(double width);
    // Breaks lines at maxWidth, then makes the paragraph as wide as its widest unbroken line
    // within [minWidth, maxWidth], so alignment works within that width.
    void layoutBetween(double minWidth, double maxWidth);

    // The same text and styles, laid out at the same width.
    Paragraph clone() const;
    // The same text and styles, not laid out yet: for whoever lays it out later, elsewhere.
    Paragraph unlaidCopy() const;
    // True once layout has been asked for: clone() lays the copy out at layoutWidth().
    bool isLaidOut() const { return !_lines.empty() || _layoutWidth != 0; }

    const QString& text() const { return _text; }
    const TextSpan& root() const { return _root; }
    const ParagraphStyle& style() const { return _style; }
    double layoutWidth() const { return _layoutWidth; }  // as last passed to layout
    double width() const { return _width; }
    double height() const { return _height; }
    double longestLine() const { return _longestLine; }
    int lineCount() const { return int(_lines.size()); }
    const std::vector<LineMetrics>& lines() const { return _lines; }
    // The first line's baseline from the paragraph's top; 0 without lines.
    double alphabeticBaseline() const { return _lines.empty() ? 0 : _lines.front().baseline; }
    // Narrowest width without breaking inside a word (the longest word), and the width of
    // the longest line when only hard breaks break.
    // Measured when first asked.
    double minIntrinsicWidth() const {
        measureIntrinsicWidths();
        return _minIntrinsicWidth;
    }
    double maxIntrinsicWidth() const {
        measureIntrinsicWidths();
        return _maxIntrinsicWidth;
    }
    // True when maxLines cut the text short.
    bool didExceedMaxLines() const { return _exceededMaxLines; }

    std::vector<GlyphPosition> glyphPositions() const;
    // One box per line (and direction run) that [start, end) covers, paragraph coordinates.
    std::vector<TextBox> boxesForRange(int start, int end, BoxHeightStyle height = BoxHeightStyle::tight) const;
    // The caret before position's character: x, and the line box's top and bottom.
    QRectF caretRect(TextPosition position) const;
    TextPosition positionAt(QPointF point) const;
    // The UTF-16 range [start, end) of the line that holds offset.
    std::pair<int, int> lineBoundary(int offset) const;

    // The outer bounds of everything paint draws (shadows, decorations, glyph ink), relative
    // to the paragraph's top-left.
    QRectF paintBounds() const;

    // Draws the laid-out lines with their top-left corner at origin.
    void paint(QPainter& painter, QPointF origin) const;

    // The one colour (ARGB) of a paragraph whose every glyph Qt fills from its outline under
    // device: plain runs in that colour, no shadows or decorations, no colour font, and every
    // size above those Qt draws from its glyph cache. Empty for any other paragraph.
    std::optional<std::uint32_t> outlineColor(const QTransform& device) const;
    // For such a paragraph, the pixels paint draws, with the painter's pen as the colour.
    void paintOutlines(QPainter& painter, QPointF origin) const;

    struct Run;

  private:
    // An unlaid paragraph with the runs of an already built one: fonts and formats are shared.
    struct RunsOf {
        const Paragraph& built;
    };
    explicit Paragraph(RunsOf from);

    void buildRuns();
    void measureIntrinsicWidths() const;
    void breakLines(double width, QTextOption::WrapMode wrap, bool keepMetrics = true);
    int lineIndexAt(int offset, TextAffinity affinity) const;
    void paintShadows(QPainter& painter, QPointF origin) const;
    void paintDecorations(QPainter& painter, QPointF origin) const;

    QString _text;
    TextSpan _root;
    bool _styled = false;
    ParagraphStyle _style;
    std::vector<Run> _runs;
    QString _shownText;  // the text as laid out (cut and ended by the ellipsis when it overflows)
    std::unique_ptr<QTextLayout> _layout;
    double _layoutWidth = 0;
    double _width = 0;
    double _height = 0;
    double _longestLine = 0;
    mutable double _minIntrinsicWidth = 0;
    mutable double _maxIntrinsicWidth = 0;
    mutable bool _intrinsicMeasured = false;
    bool _exceededMaxLines = false;
    std::vector<LineMetrics> _lines;
};

}  // namespace vd
