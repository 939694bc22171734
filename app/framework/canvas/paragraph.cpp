#include "framework/canvas/paragraph.h"

#include "framework/canvas/to_qcolor.h"

#include <QFontMetricsF>
#include <QPainter>
#include <QTextLayout>
#include <QTextOption>

#include <algorithm>
#include <cmath>
#include <limits>

namespace vd {

namespace {

// QTextLayout breaks lines only at the Unicode line separator; plain text brings '\n'.
QString withLineSeparators(QString text) {
    text.replace(QStringLiteral("\r\n"), QString(QChar::LineSeparator));
    text.replace(QChar('\n'), QChar::LineSeparator);
    text.replace(QChar('\r'), QChar::LineSeparator);
    return text;
}

// Wide enough for any line of text the application lays out.
constexpr double kUnboundedWidth = 1e7;

}  // namespace

Paragraph::Paragraph(QString text, ParagraphStyle style)
    : _text(std::move(text)), _style(std::move(style)),
      _layout(std::make_unique<QTextLayout>(withLineSeparators(_text), _style.font)) {
    _layout->setCacheEnabled(true);
}

Paragraph::~Paragraph() = default;
Paragraph::Paragraph(Paragraph&&) noexcept = default;
Paragraph& Paragraph::operator=(Paragraph&&) noexcept = default;

void Paragraph::layout(double width) {
    _layoutWidth = width;
    const bool bounded = std::isfinite(width) && width > 0;
    if (bounded) {
        breakLines(width, QTextOption::WrapAtWordBoundaryOrAnywhere);
        _width = width;
        return;
    }
    // Unbounded: lines end only at line breaks, and alignment works within the longest line.
    breakLines(kUnboundedWidth, QTextOption::ManualWrap);
    breakLines(_longestLine, QTextOption::ManualWrap);
    _width = _longestLine;
}

void Paragraph::breakLines(double width, QTextOption::WrapMode wrap) {
    QTextOption option(_style.alignment);
    option.setWrapMode(wrap);
    _layout->setTextOption(option);
    _lines.clear();
    _longestLine = 0;
    _layout->beginLayout();
    double y = 0;
    while (_style.maxLines <= 0 || int(_lines.size()) < _style.maxLines) {
        QTextLine line = _layout->createLine();
        if (!line.isValid())
            break;
        line.setLineWidth(width);
        line.setPosition(QPointF(0, y));
        y += line.height();
        _longestLine = std::max(_longestLine, line.naturalTextWidth());
        _lines.push_back(LineMetrics{line.textStart(), line.textLength(), line.naturalTextRect().left(),
                                     line.y() + line.ascent(), line.ascent(), line.descent(),
                                     line.naturalTextWidth(), line.height()});
    }
    _layout->endLayout();
    _height = y;
}

void Paragraph::paint(QPainter& painter, QPointF origin) const {
    painter.save();
    painter.setPen(toQColor(_style.color));
    for (int i = 0; i < int(_lines.size()); ++i)
        _layout->lineAt(i).draw(&painter, origin);
    painter.restore();
}

}  // namespace vd
