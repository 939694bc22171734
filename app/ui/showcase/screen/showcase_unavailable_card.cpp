/*
 * Builds a fixed warning card from a glyph, a title and a wrapped message. The palette's colours
 * are written into the style sheets during construction and nothing here watches the theme, so
 * other colours need a new card.
 */
#include "ui/showcase/screen/showcase_unavailable_card.h"

#include "core/l10n/localized.h"
#include "core/theme/tessaryn_palette.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

namespace vd {
namespace {

// Unpacks 0xAARRGGBB into a style sheet colour with alpha as a fraction: 0x80FF8000 becomes
// rgba(255,128,0,0.501961).
QString rgbaCss(uint32_t argb) {
    return QStringLiteral("rgba(%1,%2,%3,%4)")
        .arg((argb >> 16) & 0xFF)
        .arg((argb >> 8) & 0xFF)
        .arg(argb & 0xFF)
        .arg(((argb >> 24) & 0xFF) / 255.0);
}

}  // namespace

ShowcaseUnavailableCard::ShowcaseUnavailableCard(ShowcaseUnavailableReason, const TessarynPalette& palette,
                                                 QWidget* parent)
    : QWidget(parent) {
    // Every reason the desktop application meets is the graphics one.
    setObjectName(QStringLiteral("showcase-unavailable"));
    // Without this attribute a plain QWidget subclass does not paint the background and border its
    // style sheet gives it.
    setAttribute(Qt::WA_StyledBackground);
    setMaximumWidth(440);
    // The id selector keeps the border and background off the child labels, which would otherwise
    // inherit them.
    setStyleSheet(QStringLiteral("#showcase-unavailable { background: %1; border: 1px solid %2; border-radius: 12px; }")
                      .arg(rgbaCss(palette.surface), rgbaCss(palette.border)));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(20, 20, 20, 20);
    column->setSpacing(12);

    auto* row = new QHBoxLayout();
    row->setSpacing(10);
    auto* glyph = new QLabel(QStringLiteral("\u26A0"), this);
    glyph->setFixedSize(20, 20);
    glyph->setStyleSheet(QStringLiteral("color: %1; font-size: 16px;").arg(rgbaCss(palette.textSecondary)));
    auto* title = new QLabel(localized("Showcase cannot run here"), this);
    title->setObjectName(QStringLiteral("showcase-unavailable-title"));
    title->setStyleSheet(
        QStringLiteral("color: %1; font-size: 15pt; font-weight: 600;").arg(rgbaCss(palette.textPrimary)));
    row->addWidget(glyph);
    // The stretch gives the title all the width left beside the 20 px glyph.
    row->addWidget(title, 1);
    column->addLayout(row);

    auto* message = new QLabel(
        localized("This computer's graphics could not start the 3D renderer. The 2D preview still works."), this);
    message->setObjectName(QStringLiteral("showcase-unavailable-message"));
    // At the card's 440 px limit the two 20 px margins leave 400 px, so longer translations grow
    // downwards.
    message->setWordWrap(true);
    message->setStyleSheet(QStringLiteral("color: %1; font-size: 12pt;").arg(rgbaCss(palette.textSecondary)));
    column->addWidget(message);
}

}  // namespace vd
