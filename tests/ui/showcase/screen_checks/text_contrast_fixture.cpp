/*
 * Finds labels and buttons whose text hardly differs from what it stands on, by measuring a
 * screenshot instead of reading palettes or style sheets. For each candidate widget it cuts the
 * widget's rectangle out of the shot, takes the commonest colour there as background, and looks
 * for the pixel that contrasts most with it. If even that pixel stays under the minimum, the text
 * is reported, and the findings can then be turned into message lines.
 */
#include "text_contrast_fixture.h"

#include <QAbstractButton>
#include <QLabel>
#include <QWidget>

#include <algorithm>
#include <cmath>
#include <map>

namespace vd::test {
namespace {

double channel(int value) {
    const double c = value / 255.0;
    // Undoes the sRGB encoding, linear near black and a power curve above, so 0 gives 0 and 255
    // gives 1.
    return c <= 0.03928 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
}

double luminance(QColor colour) {
    return 0.2126 * channel(colour.red()) + 0.7152 * channel(colour.green()) + 0.0722 * channel(colour.blue());
}

QString shownText(const QWidget& widget) {
    if (const auto* label = qobject_cast<const QLabel*>(&widget)) return label->text();
    if (const auto* button = qobject_cast<const QAbstractButton*>(&widget)) return button->text();
    return {};
}

// The most common colour of the area: what the text stands on.
QColor backgroundOf(const QImage& area) {
    std::map<QRgb, int> counts;
    for (int y = 0; y < area.height(); ++y)
        for (int x = 0; x < area.width(); ++x) ++counts[area.pixel(x, y) | 0xFF000000u];
    // The area must have at least one pixel, or this would dereference the end of an empty map. On
    // a tie the lowest colour value wins.
    return QColor::fromRgb(std::max_element(counts.begin(), counts.end(), [](const auto& a, const auto& b) {
                               return a.second < b.second;
                           })->first);
}

}  // namespace

double contrastRatio(QColor a, QColor b) {
    const double la = luminance(a);
    const double lb = luminance(b);
    // Sorting the luminances makes the argument order irrelevant, and the 0.05 keeps black from
    // dividing by zero: white on black is 1.05 / 0.05 = 21.
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

std::vector<UnreadableText> unreadableText(QWidget& root, const QImage& shot, double minimum) {
    std::vector<UnreadableText> findings;
    QWidget* window = root.window();
    QList<QWidget*> widgets = root.findChildren<QWidget*>();
    // findChildren leaves out the widget it is called on.
    widgets.push_back(&root);
    for (QWidget* widget : widgets) {
        const QString text = shownText(*widget).trimmed();
        if (text.isEmpty() || !widget->isVisible() || !widget->isEnabled() || widget->visibleRegion().isEmpty())
            continue;
        const QRect box = QRect(widget->mapTo(window, QPoint(0, 0)), widget->size()).intersected(shot.rect());
        if (box.width() < 2 || box.height() < 2) continue;
        const QImage area = shot.copy(box).convertToFormat(QImage::Format_RGB32);
        const QColor background = backgroundOf(area);
        QColor strongest = background;
        // A colour against itself has ratio 1, so a box of one flat colour is reported with its
        // background as foreground.
        double best = 1;
        for (int y = 0; y < area.height(); ++y)
            for (int x = 0; x < area.width(); ++x) {
                const QColor pixel = QColor::fromRgb(area.pixel(x, y));
                const double ratio = contrastRatio(pixel, background);
                if (ratio > best) {
                    best = ratio;
                    strongest = pixel;
                }
            }
        // Text in 0xAAAAAA on white reaches about 2.3 and is reported at a minimum of 3; a ratio
        // equal to the minimum passes.
        if (best < minimum) {
            const QString name = widget->objectName().isEmpty() ? QString::fromLatin1(widget->metaObject()->className())
                                                                 : widget->objectName();
            findings.push_back({name, text, strongest, background, best});
        }
    }
    return findings;
}

QString describe(const std::vector<UnreadableText>& findings) {
    QString lines;
    for (const UnreadableText& finding : findings)
        lines += QStringLiteral("%1 \"%2\": %3 on %4, %5:1\n")
                     .arg(finding.widget, finding.text, finding.foreground.name(), finding.background.name())
                     .arg(finding.ratio, 0, 'f', 2);
    return lines;
}

}  // namespace vd::test
