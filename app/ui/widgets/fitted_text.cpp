/*
 * Searches for the largest font size at which a text fits a box, stepping down one pixel at a time
 * from the font's own size. Each size is tried by fittedAt, first on one line and then wrapped,
 * and fitText returns the first success or an elided line at the floor. commonFittedPixelSize runs
 * the same test over several texts, and paintFittedText draws a finished result without fitting
 * again.
 */
#include "ui/widgets/fitted_text.h"

#include <QFontInfo>
#include <QFontMetricsF>
#include <QPainter>
#include <QTextLayout>
#include <QTextOption>

#include <algorithm>
#include <optional>

namespace vd {
namespace {

// A hair of slack: widths measured in fractions of a pixel should not cut a label that lays out
// exactly at its box's width.
constexpr double kSlack = 0.01;

// A font set in points reports a pixel size of -1, so the size it resolves to is asked for
// instead.
int pixelSizeOf(const QFont& font) {
    return font.pixelSize() > 0 ? font.pixelSize() : QFontInfo(font).pixelSize();
}

QFont atPixelSize(QFont font, int pixelSize) {
    font.setPixelSize(std::max(1, pixelSize));
    return font;
}

// The text broken at word boundaries into lines no wider than `width`; none when it takes more
// than `maxLines` lines or a single word is wider than the line.
std::optional<QStringList> wrapped(const QString& text, const QFont& font, double width, int maxLines) {
    QTextLayout layout(text, font);
    QTextOption option;
    option.setWrapMode(QTextOption::WordWrap);
    layout.setTextOption(option);
    layout.beginLayout();
    QStringList lines;
    bool fits = true;
    for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
        line.setLineWidth(width);
        const QString shown = text.mid(line.textStart(), line.textLength()).trimmed();
        // Word wrap leaves a word wider than the line whole and overflowing, so each line is
        // measured again. A valid line beyond maxLines means that text is left over. Trimming
        // keeps the space at a break out of the measure.
        if (lines.size() == maxLines || QFontMetricsF(font).horizontalAdvance(shown) > width + kSlack) {
            fits = false;
            break;
        }
        lines << shown;
    }
    layout.endLayout();
    if (!fits) return std::nullopt;
    return lines;
}

int linesThatFit(const QFont& font, double height, int maxLines) {
    const double lineHeight = QFontMetricsF(font).height();
    // A height of 40 with lines of 15 gives 2. The result is at least 1, even for a box lower than
    // a single line.
    const int room = lineHeight > 0 ? static_cast<int>((height + kSlack) / lineHeight) : 1;
    return std::clamp(room, 1, std::max(1, maxLines));
}

std::optional<QStringList> fittedAt(const QString& text, const QFont& font, const QSizeF& box, const TextFit& fit) {
    // One line is judged by its width alone, so a low box never makes a text smaller or cut.
    if (QFontMetricsF(font).horizontalAdvance(text) <= box.width() + kSlack) return QStringList{text};
    const int lines = linesThatFit(font, box.height(), fit.maxLines);
    if (lines < 2) return std::nullopt;
    return wrapped(text, font, box.width(), lines);
}

}  // namespace

double FittedText::lineHeight() const {
    return QFontMetricsF(font).height();
}

double FittedText::width() const {
    const QFontMetricsF metrics(font);
    double widest = 0;
    for (const QString& line : lines) widest = std::max(widest, metrics.horizontalAdvance(line));
    return widest;
}

FittedText fitText(const QString& text, const QFont& font, const QSizeF& box, const TextFit& fit) {
    const int own = pixelSizeOf(font);
    // A font already below the smallest size sets the floor itself, so text is never enlarged: own
    // size 8 with a smallest of 9 gives one try at 8.
    const int floor = std::min(own, fit.smallestPixelSize);
    for (int size = own; size >= floor; --size) {
        // At its own size the caller's font is passed on untouched, so one set in points stays so.
        const QFont sized = size == own ? font : atPixelSize(font, size);
        if (std::optional<QStringList> lines = fittedAt(text, sized, box, fit)) return {sized, *lines, false};
    }
    // The cut text takes a single line, even when the fit allows more. A negative width counts as
    // zero.
    const QFont smallest = atPixelSize(font, floor);
    return {smallest, {QFontMetricsF(smallest).elidedText(text, Qt::ElideRight, std::max(0.0, box.width()))}, true};
}

int commonFittedPixelSize(const QStringList& texts, const QFont& font, const QSizeF& box, const TextFit& fit) {
    const int own = pixelSizeOf(font);
    const int floor = std::min(own, fit.smallestPixelSize);
    // The floor itself is not tested, as it is the answer either way; a caller that gets it must
    // not assume that the texts fit. An empty list gives the font's own size.
    for (int size = own; size > floor; --size) {
        const QFont sized = atPixelSize(font, size);
        const bool all = std::all_of(texts.begin(), texts.end(),
                                     [&](const QString& text) { return fittedAt(text, sized, box, fit).has_value(); });
        if (all) return size;
    }
    return floor;
}

void paintFittedText(QPainter& painter, const QRectF& box, const FittedText& fitted, Qt::Alignment alignment) {
    painter.save();
    painter.setFont(fitted.font);
    const double lineHeight = fitted.lineHeight();
    // Every vertical alignment other than top is centred. Two lines of 15 in a box 40 high start 5
    // below its top; a block taller than the box sticks out equally above and below.
    double top =
        (alignment & Qt::AlignTop) ? box.top() : box.top() + (box.height() - lineHeight * fitted.lines.size()) / 2;
    const Qt::Alignment horizontal = alignment & Qt::AlignHorizontal_Mask;
    for (const QString& line : fitted.lines) {
        painter.drawText(QRectF(box.left(), top, box.width(), lineHeight),
                         int(horizontal | Qt::AlignVCenter | Qt::TextSingleLine), line);
        top += lineHeight;
    }
    painter.restore();
}

}  // namespace vd
