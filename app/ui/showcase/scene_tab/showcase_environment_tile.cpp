/*
 * Draws the environment tile and keeps it in step with two providers, the palette and the flag
 * that says an environment is being prepared. That flag reaches the tile only through setBusy,
 * which switches spinner, cursor and repaint together; painting and click handling then read the
 * stored value. The picture is a gradient until a thumbnail arrives, and its arrival only triggers
 * a repaint. The layout uses fixed insets from the left and right edges, so extra width goes to
 * the text.
 */
#include "ui/showcase/scene_tab/showcase_environment_tile.h"

#include "core/l10n/localized.h"
#include "core/theme/app_theme_notifier.h"
#include "framework/providers/provider_container.h"
#include "framework/widgets_binding/widget_binding.h"
#include "ui/widgets/busy_spinner.h"
#include "ui/hdri_browser/thumbnail_loader.h"
#include "ui/widgets/icon_glyph.h"

#include <QFontMetricsF>
#include <QLinearGradient>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>

namespace vd {
namespace {

// With its 6 px inset the 44 px high picture fills the minimum height exactly: 6 + 44 + 6 = 56.
constexpr QRectF kPicture(6, 6, 76, 44);
constexpr char32_t kBrowseGlyph = 0xE13A;

QColor mixed(const QColor& from, const QColor& to, double amount) {
    return QColor::fromRgbF(static_cast<float>(from.redF() + (to.redF() - from.redF()) * amount),
                            static_cast<float>(from.greenF() + (to.greenF() - from.greenF()) * amount),
                            static_cast<float>(from.blueF() + (to.blueF() - from.blueF()) * amount));
}

}  // namespace

const NotifierProvider<ShowcaseEnvironmentPreparingNotifier> showcaseEnvironmentPreparingProvider;

ShowcaseEnvironmentTile::ShowcaseEnvironmentTile(ProviderContainer& providers, QString name, uint32_t keyColor,
                                                 std::optional<QString> thumbnailUrl, std::function<void()> onTap,
                                                 QWidget* parent)
    : QWidget(parent), _name(std::move(name)), _keyColor(keyColor), _onTap(std::move(onTap)) {
    setObjectName(QStringLiteral("showcase-environment-browse"));
    setMinimumHeight(56);
    // Must exist before the two watches below, whose callbacks recolour, show and hide it.
    _spinner = new BusySpinner(14, QColor(Qt::gray), this);
    _spinner->hide();
    watchProvider(*this, providers, tessarynPaletteProvider, [this](const TessarynPalette& palette) {
        _palette = palette;
        _spinner->setColor(QColor::fromRgba(palette.textSecondary));
        update();
    });
    watchProvider(*this, providers, showcaseEnvironmentPreparingProvider, [this](bool busy) { setBusy(busy); });
    if (thumbnailUrl && !thumbnailUrl->isEmpty()) {
        // The loader fetches https addresses only and keeps nothing on failure: the gradient stays.
        ThumbnailLoader::shared().load(*thumbnailUrl, this, [this](const QPixmap& picture) {
            _thumbnail = picture;
            update();
        });
    }
}

void ShowcaseEnvironmentTile::setBusy(bool busy) {
    _busy = busy;
    _spinner->setVisible(busy);
    setCursor(busy ? Qt::ArrowCursor : Qt::PointingHandCursor);
    update();
}

void ShowcaseEnvironmentTile::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    // Right-aligned by hand, since no layout places it. In a 240 × 56 tile the 14 px spinner sits
    // at (216, 21), nearly where the browse glyph is drawn when idle.
    _spinner->move(width() - 6 - 14 - 4, (height() - 14) / 2);
}

void ShowcaseEnvironmentTile::mouseReleaseEvent(QMouseEvent* event) {
    // Qt sends the release to the widget that took the press even if the pointer has left it, so
    // the position is checked: dragging off the tile cancels the tap.
    if (event->button() != Qt::LeftButton || _busy || !rect().contains(event->position().toPoint())) return;
    if (_onTap) _onTap();
}

void ShowcaseEnvironmentTile::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    // The half-pixel inset centres the 1 px border on whole pixels, which keeps it sharp and
    // inside the widget.
    const QRectF box = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
    painter.setPen(QPen(QColor::fromRgba(_palette.border), 1));
    painter.setBrush(QColor::fromRgba(_palette.surfaceAlt));
    painter.drawRoundedRect(box, 10, 10);

    QPainterPath picture;
    picture.addRoundedRect(kPicture, 8, 8);
    painter.save();
    painter.setClipPath(picture);
    if (!_thumbnail.isNull()) {
        // Scales the thumbnail to cover the box and centres it; the clip path cuts off the excess.
        // A 200 × 100 picture becomes 88 × 44, so 6 px are lost on the left and on the right.
        const QSizeF scaled = QSizeF(_thumbnail.size()).scaled(kPicture.size(), Qt::KeepAspectRatioByExpanding);
        const QRectF target(kPicture.center().x() - scaled.width() / 2, kPicture.center().y() - scaled.height() / 2,
                            scaled.width(), scaled.height());
        painter.drawPixmap(target, _thumbnail, QRectF(_thumbnail.rect()));
    } else {
        const QColor key = QColor::fromRgba(_keyColor);
        QLinearGradient gradient(kPicture.topLeft(), kPicture.bottomLeft());
        gradient.setColorAt(0, mixed(key, QColor::fromRgba(_palette.blue), 0.55));
        gradient.setColorAt(0.5, key);
        gradient.setColorAt(1, mixed(key, Qt::black, 0.55));
        painter.fillRect(kPicture, gradient);
    }
    // Lifts the rounded clip, without which the text and glyph below would be cut away.
    painter.restore();

    const double textLeft = kPicture.right() + 10;
    // Ends the text before the glyph. At a width of 240 the text runs from 92 to 211 and the glyph
    // starts at 215; a longer name is elided.
    const double textRight = width() - 6 - 15 - 8;
    QFont nameFont = font();
    nameFont.setPixelSize(13);
    nameFont.setWeight(QFont::DemiBold);
    painter.setFont(nameFont);
    painter.setPen(QColor::fromRgba(_palette.textPrimary));
    const QString elided = QFontMetricsF(nameFont).elidedText(_name, Qt::ElideRight, textRight - textLeft);
    painter.drawText(QRectF(textLeft, 8, textRight - textLeft, 20), Qt::AlignLeft | Qt::AlignVCenter, elided);
    QFont small = font();
    small.setPixelSize(11);
    painter.setFont(small);
    painter.setPen(QColor::fromRgba(_busy ? _palette.textSecondary : _palette.accent));
    painter.drawText(QRectF(textLeft, 28, textRight - textLeft, 18), Qt::AlignLeft | Qt::AlignVCenter,
                     _busy ? localized("Preparing...") : localized("Browse the library"));
    // Left out while busy, because the spinner takes this spot.
    if (!_busy)
        paintGlyph(painter, QRectF(width() - 6 - 15 - 4, (height() - 15) / 2.0, 15, 15), kBrowseGlyph, 15,
                   QColor::fromRgba(_palette.textSecondary));
}

}  // namespace vd
