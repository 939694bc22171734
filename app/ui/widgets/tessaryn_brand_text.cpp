/*
 * Lays out and paints a wrapped text whose brand parts can carry formats of their own. layoutLines
 * is the shared core: it breaks the text at a width, cuts it to _maxLines and returns the lines
 * that both the size queries and paintEvent work from, so measured and painted lines agree for the
 * same width. Nothing is cached; each query lays the text out afresh from the current text and
 * style.
 */
#include "ui/widgets/tessaryn_brand_text.h"

#include "core/theme/brand_typography.h"
#include "ui/widgets/control_font.h"

#include <QFontMetricsF>
#include <QPainter>
#include <QTextLayout>

#include <cmath>

namespace vd {

namespace {

QTextCharFormat formatOf(const ThemeTextStyle& style) {
    QTextCharFormat format;
    if (style.fontFamily) format.setFontFamilies({QString::fromStdString(*style.fontFamily)});
    if (style.fontSize)
        format.setFont(controlFont(*style.fontSize, style.fontWeight.value_or(400)),
                       QTextCharFormat::FontPropertiesSpecifiedOnly);
    if (style.fontWeight) format.setFontWeight(*style.fontWeight);
    if (style.letterSpacing) {
        // Letter spacing in a QTextCharFormat counts as a percentage by default; this makes the
        // number below pixels.
        format.setFontLetterSpacingType(QFont::AbsoluteSpacing);
        format.setFontLetterSpacing(*style.letterSpacing);
    }
    if (style.color) format.setForeground(QColor::fromRgba(*style.color));
    return format;
}

// Format ranges of text split into brand spans.
QList<QTextLayout::FormatRange> brandRanges(const QString& text, const ThemeTextStyle& style) {
    QList<QTextLayout::FormatRange> ranges;
    int start = 0;
    for (const StyledSpan& span : brandSpans(text.toStdString(), style)) {
        // Format ranges count UTF-16 units while the span holds UTF-8, so the length is taken
        // after converting back: "é" is two bytes but one unit. The running start relies on the
        // spans following each other through the text without gaps.
        const int length = int(QString::fromStdString(span.text).size());
        if (length > 0) ranges.append({start, length, formatOf(span.style)});
        start += length;
    }
    return ranges;
}

void layOut(QTextLayout& layout, double width, int maxLines = 0) {
    QTextOption option;
    // A word wider than the line is broken inside rather than running past the edge.
    option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    layout.setTextOption(option);
    layout.beginLayout();
    while (true) {
        QTextLine line = layout.createLine();
        if (!line.isValid()) break;
        // The width decides how much text this line takes, so it has to be set before the next
        // line is created.
        line.setLineWidth(width);
        if (maxLines > 0 && layout.lineCount() > maxLines) break;
    }
    layout.endLayout();
}

}  // namespace

TessarynBrandText::TessarynBrandText(QString text, ThemeTextStyle style, QWidget* parent)
    : QWidget(parent), _text(std::move(text)), _style(std::move(style)) {
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Preferred);
    QSizePolicy policy = sizePolicy();
    // Layouts consult heightForWidth() only when the policy carries this flag, and setting the two
    // directions alone leaves it off.
    policy.setHeightForWidth(true);
    setSizePolicy(policy);
}

void TessarynBrandText::setText(QString text) {
    _text = std::move(text);
    updateGeometry();
    update();
}

void TessarynBrandText::setTextStyle(ThemeTextStyle style) {
    _style = std::move(style);
    updateGeometry();
    update();
}

void TessarynBrandText::setAlignment(Qt::Alignment alignment) {
    _alignment = alignment;
    update();
}

void TessarynBrandText::setMaxLines(int maxLines) {
    // 0 stands for no limit, and negative numbers are treated the same way.
    _maxLines = std::max(0, maxLines);
    updateGeometry();
    update();
}

void TessarynBrandText::setLineHeight(double factor) {
    _lineHeight = factor;
    updateGeometry();
    update();
}

void TessarynBrandText::setBrandSpans(bool on) {
    _brandSpans = on;
    update();
}

QList<QTextLayout::FormatRange> TessarynBrandText::ranges() const {
    if (_brandSpans) return brandRanges(_text, _style);
    // Without brand spans one range covers the whole text and carries the colour alone; size,
    // weight and family then come from the layout's baseFont().
    ThemeTextStyle color;
    color.color = _style.color;
    return {{0, int(_text.size()), formatOf(color)}};
}

QFont TessarynBrandText::baseFont() const {
    QFont font =
        controlFont(_style.fontSize.value_or(13), _style.fontWeight.value_or(400), _style.letterSpacing.value_or(0));
    if (_style.fontFamily) font.setFamilies({QString::fromStdString(*_style.fontFamily)});
    return font;
}

double TessarynBrandText::lineHeight() const {
    const QFontMetricsF metrics(baseFont());
    // A positive factor multiplies the font size, not the font's natural height: size 13 with
    // factor 1.5 gives 19.5. Otherwise the font's own height is used.
    return _lineHeight > 0 ? _style.fontSize.value_or(13) * _lineHeight : metrics.height();
}

std::vector<TessarynBrandText::Line> TessarynBrandText::layoutLines(double width) const {
    QTextLayout layout(_text, baseFont());
    layout.setFormats(ranges());
    layOut(layout, std::max(1.0, width));
    std::vector<Line> lines;
    for (int i = 0; i < layout.lineCount(); ++i) {
        const QTextLine line = layout.lineAt(i);
        // The start offset is kept because paintEvent needs it to find which formats of the whole
        // text fall on this line.
        lines.push_back({_text.mid(line.textStart(), line.textLength()), line.textStart(), line.naturalTextWidth()});
    }
    if (_maxLines > 0 && int(lines.size()) > _maxLines) {
        // The last shown line takes the rest of the text, cut with an ellipsis.
        lines.resize(std::size_t(_maxLines));
        Line& last = lines.back();
        // Begins where the last shown line begins, so with two lines allowed the second stands for
        // all that follows the first. simplified() turns line breaks and runs of spaces into
        // single spaces, as the remainder must fit on one line.
        const QString rest = _text.mid(last.start).simplified();
        last.text = QFontMetricsF(baseFont()).elidedText(rest, Qt::ElideRight, width);
        last.width = QFontMetricsF(baseFont()).horizontalAdvance(last.text);
    }
    return lines;
}

QString TessarynBrandText::shownText() const {
    QStringList parts;
    for (const Line& line : layoutLines(width())) parts << line.text;
    return parts.join(QString());
}

int TessarynBrandText::lineCount() const {
    return int(layoutLines(width()).size());
}

QSize TessarynBrandText::sizeHint() const {
    // The 2 px of slack keep a text that just fits on one line from wrapping through rounding. The
    // hint stops at 480 px; a wider text is wrapped there and its height grows instead.
    const double w = QFontMetricsF(baseFont()).horizontalAdvance(_text) + 2;
    return {int(std::ceil(std::min(w, 480.0))), heightForWidth(int(std::ceil(std::min(w, 480.0))))};
}

QSize TessarynBrandText::minimumSizeHint() const {
    // The width may shrink to nothing, since the text wraps, but the height of one line is kept.
    return {0, int(std::ceil(lineHeight()))};
}

int TessarynBrandText::heightForWidth(int width) const {
    // At least one line is counted, so the height does not fall to zero when the layout gives no
    // lines.
    const std::size_t count = std::max<std::size_t>(1, layoutLines(width).size());
    return int(std::ceil(double(count) * lineHeight()));
}

void TessarynBrandText::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::TextAntialiasing);
    painter.setPen(_style.color ? QColor::fromRgba(*_style.color) : QWidget::palette().color(QPalette::WindowText));
    const double height = lineHeight();
    const std::vector<Line> lines = layoutLines(width());
    const double total = height * double(lines.size());
    double y = 0;
    // y goes negative when the lines are taller than the widget: 60 px of text in 40 px starts at
    // -10 and is cut equally at top and bottom.
    if (_alignment & Qt::AlignVCenter) y = (this->height() - total) / 2;
    if (_alignment & Qt::AlignBottom) y = this->height() - total;
    const QFontMetricsF metrics(baseFont());
    for (const Line& line : lines) {
        QTextLayout layout(line.text, baseFont());
        // Formats of this line's slice of the whole text.
        QList<QTextLayout::FormatRange> lineRanges;
        for (const QTextLayout::FormatRange& range : ranges()) {
            // Both ends are clipped to the line and then counted from its start. A range over 5 to
            // 12 on a line that starts at 8 and is 10 long becomes 0 to 4; a range that misses the
            // line ends up with to not above from and is dropped.
            const int from = std::max(range.start, line.start) - line.start;
            const int to = std::min(range.start + range.length, line.start + int(line.text.size())) - line.start;
            if (to > from) lineRanges.append({from, to - from, range.format});
        }
        layout.setFormats(lineRanges);
        // The line was already broken in layoutLines, so it gets a width far beyond need and
        // cannot wrap again. For the same reason the horizontal alignment is worked out by hand
        // below.
        layOut(layout, 1e6);
        double x = 0;
        if (_alignment & Qt::AlignHCenter) x = (width() - line.width) / 2;
        if (_alignment & Qt::AlignRight) x = width() - line.width;
        // Centres the font's natural height within the line: at a line height of 19.5 and a
        // natural height of 15 the text moves down 2.25. The shift is negative when the factor
        // makes lines tighter than the font.
        const double baselineShift = (height - metrics.height()) / 2;
        layout.draw(&painter, QPointF(x, y + baselineShift));
        y += height;
    }
}

}  // namespace vd
