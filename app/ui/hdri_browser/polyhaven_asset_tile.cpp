/*
 * Draws one listing entry from a thumbnail that arrives later, a name line and the states given at
 * construction. Until the picture is there the tile is a plain rounded box; the loader's callback
 * stores the pixmap and asks for a repaint. Disabled never changes within a tile, so the browser
 * makes new tiles when an install starts or ends.
 */
#include "ui/hdri_browser/polyhaven_asset_tile.h"

#include "ui/hdri_browser/thumbnail_loader.h"
#include "ui/widgets/box_painting.h"
#include "ui/widgets/control_font.h"
#include "ui/widgets/icon_glyph.h"

#include <QFontMetricsF>
#include <QPainter>
#include <QPainterPath>

#include <cmath>

namespace vd {
namespace {

constexpr int kNameGap = 4;
constexpr double kCornerRadius = 8;

QFont nameFont() {
    return controlFont(10);
}
int nameHeight() {
    return int(std::ceil(QFontMetricsF(nameFont()).height()));
}

}  // namespace

// A disabled tile passes an empty function to the base class in place of onInstall, so a tap has
// no install to start.
PolyHavenAssetTile::PolyHavenAssetTile(ProviderContainer& container, PolyHavenAsset asset, bool busy, bool disabled,
                                       std::function<void()> onInstall, QWidget* parent)
    : TessarynPressable(container, disabled ? std::function<void()>() : std::move(onInstall), parent),
      _asset(std::move(asset)),
      _disabled(disabled) {
    setBusy(busy);
    QSizePolicy policy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    // Lets the grid ask heightForWidth for the height that suits the column's real width, so the
    // tile keeps its shape when the panel is resized.
    policy.setHeightForWidth(true);
    setSizePolicy(policy);
    if (!_asset.thumbnailUrl.empty())
        ThumbnailLoader::shared().load(QString::fromStdString(_asset.thumbnailUrl), this, [this](const QPixmap& p) {
            _picture = p;
            update();
        });
}

// The tile's whole box is 1.7 times as wide as high; the name line sits inside it, under the picture.
int PolyHavenAssetTile::heightForWidth(int width) const {
    // A width of 212 gives 212 / 1.7 = 124.7, rounded to 125.
    return int(std::lround(width / kAspect));
}

QSize PolyHavenAssetTile::sizeHint() const {
    return {200, heightForWidth(200)};
}

void PolyHavenAssetTile::paintEvent(QPaintEvent*) {
    const TessarynPalette& colours = palette();
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    // Set on the painter before anything is drawn, so box, picture and name fade together.
    if (_disabled) painter.setOpacity(0.4);

    // The lower limit of zero keeps the area from getting a negative height when the tile is
    // shorter than its name line.
    const QRectF area(0, 0, width(), std::max(0, height() - nameHeight() - kNameGap));
    QPainterPath outline;
    outline.addRoundedRect(area, kCornerRadius, kCornerRadius);
    painter.fillPath(outline, argbColor(colours.surfaceAlt));
    if (!_picture.isNull()) {
        painter.save();
        painter.setClipPath(outline);
        // Cover the area, cropping the picture's longer side.
        const QSizeF scaled = QSizeF(_picture.size()).scaled(area.size(), Qt::KeepAspectRatioByExpanding);
        // Centred on the area, so both ends lose the same amount: a 400 by 200 picture over 200 by
        // 110 scales to 220 by 110 and loses ten pixels left and right.
        painter.drawPixmap(QRectF(area.center() - QPointF(scaled.width(), scaled.height()) / 2, scaled), _picture,
                           QRectF(_picture.rect()));
        // Lifts the clip, which would otherwise cut away the outer half of the hot outline and the
        // whole name below the area.
        painter.restore();
    }
    if (hot()) painter.strokePath(outline, QPen(argbColor(colours.accent), 1.5));
    if (isBusy()) {
        painter.fillPath(outline, QColor(0, 0, 0, 153));
        const QRectF spinner(area.center() - QPointF(8, 8), QSizeF(16, 16));
        paintSpinner(painter, spinner, 2, Qt::white, spinnerAngle());
    }

    painter.setFont(nameFont());
    painter.setPen(argbColor(colours.textSecondary));
    const QRectF nameBox(0, area.bottom() + kNameGap, width(), nameHeight());
    const QString name =
        QFontMetricsF(nameFont()).elidedText(QString::fromStdString(_asset.name), Qt::ElideRight, nameBox.width());
    painter.drawText(nameBox, Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine, name);
}

}  // namespace vd
