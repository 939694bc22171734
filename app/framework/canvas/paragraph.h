// A block of plain text laid out in lines with QTextLayout; the text is never interpreted
// as markup.
#pragma once

#include <QFont>
#include <QString>
#include <QTextOption>
#include <Qt>

#include <cstdint>
#include <memory>
#include <vector>

class QPainter;
class QTextLayout;

namespace vd {

struct ParagraphStyle {
    QFont font;
    std::uint32_t color = 0xFF000000u;  // ARGB
    Qt::Alignment alignment = Qt::AlignLeft;
    int maxLines = 0;  // 0: no limit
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
};

class Paragraph {
public:
    Paragraph(QString text, ParagraphStyle style);
    ~Paragraph();
    Paragraph(Paragraph&&) noexcept;
    Paragraph& operator=(Paragraph&&) noexcept;

    // Breaks the text into lines no wider than width (infinity: only at line breaks).
    void layout(double width);

    const QString& text() const { return _text; }
    const ParagraphStyle& style() const { return _style; }
    double layoutWidth() const { return _layoutWidth; }  // as last passed to layout
    double width() const { return _width; }
    double height() const { return _height; }
    double longestLine() const { return _longestLine; }
    int lineCount() const { return int(_lines.size()); }
    const std::vector<LineMetrics>& lines() const { return _lines; }

    // Draws the laid-out lines with their top-left corner at origin.
    void paint(QPainter& painter, QPointF origin) const;

private:
    void breakLines(double width, QTextOption::WrapMode wrap);

    QString _text;
    ParagraphStyle _style;
    std::unique_ptr<QTextLayout> _layout;
    double _layoutWidth = 0;
    double _width = 0;
    double _height = 0;
    double _longestLine = 0;
    std::vector<LineMetrics> _lines;
};

}  // namespace vd
