/*
 * Builds two small widgets for the inspector's tabs: a heading that sets off the advanced cards,
 * and a card that stands in for a feature yet to come. Both take their colours from the build once
 * and do not watch the theme themselves, so a new palette reaches the heading and the placeholder
 * text only when they are built again.
 */
#include "core/l10n/localized.h"
#include "framework/canvas/to_qcolor.h"
#include "ui/showcase/inspector/showcase_inspector_cards.h"
#include "ui/widgets/tessaryn_card.h"

#include <QLabel>
#include <QPainter>
#include <QVBoxLayout>

namespace vd {

namespace {

// "ADVANCED" in small capitals over a hairline, as a divider between the plain and the
// Advanced cards of a tab.
class AdvancedHeading : public QWidget {
  public:
    AdvancedHeading(const TessarynPalette& palette) : _palette(palette) {
        setObjectName(QStringLiteral("showcase-advanced-heading"));
        setFixedHeight(28);
    }

  protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        QFont font = this->font();
        font.setPixelSize(11);
        font.setWeight(QFont::DemiBold);
        font.setLetterSpacing(QFont::AbsoluteSpacing, 0.6);
        painter.setFont(font);
        painter.setPen(toQColor(_palette.textMuted));
        const QString text = localized("Advanced").toUpper();
        const QRectF box(4, 0, width() - 8, height());
        painter.drawText(box, Qt::AlignVCenter | Qt::AlignLeft, text);
        // The hairline starts 8 px after the measured text, so it adapts to the translation: a 70
        // px wide word puts its start at 4 + 70 + 8 = 82. Measuring must use the same font,
        // spacing included, as the drawing above.
        const double x = 4 + QFontMetricsF(font).horizontalAdvance(text) + 8;
        painter.setPen(QPen(toQColor(_palette.border), 1));
        painter.drawLine(QPointF(x, height() / 2.0), QPointF(width() - 4, height() / 2.0));
    }

  private:
    TessarynPalette _palette;
};

}  // namespace

QWidget* makeShowcaseAdvancedHeading(const ShowcaseInspectorBuild& build) {
    return new AdvancedHeading(build.palette());
}

QWidget* makeShowcasePlaceholderCard(const ShowcaseInspectorBuild& build, const QString& title) {
    auto* body = new QLabel(localized("Coming soon"));
    body->setStyleSheet(QStringLiteral("color: %1;").arg(toQColor(build.palette().textMuted).name()));
    TessarynCardOptions options;
    options.title = title;
    auto* card = new TessarynCard(build.providers(), body, std::move(options));
    card->setObjectName(QStringLiteral("showcase-placeholder-card"));
    return card;
}

}  // namespace vd
