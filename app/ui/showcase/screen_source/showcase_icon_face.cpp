#include "ui/showcase/screen_source/showcase_icon_face.h"

#include "core/theme/tessaryn_design_tokens.h"
#include "engine/image/decode/picture_file_decodes.h"
#include "ui/showcase/screen_source/showcase_source_glyphs.h"

#include <QPainter>
#include <QPainterPath>
#include <QPointer>

#include <cmath>

namespace vd {
namespace {

Task<void> loadFace(QPointer<QObject> owner, std::string path, int side, std::function<void(QImage)> landed) {
    Task<ImagePtr> decoding = PictureFileDecodes::instance().cover(std::move(path), {side, side});
    const ImagePtr picture = co_await decoding;
    if (owner) landed(picture ? *picture : QImage());
}

}  // namespace

void showcaseLoadIconFacePicture(QObject* owner, std::string path, double size, std::function<void(QImage)> landed) {
    static_cast<void>(
        loadFace(QPointer<QObject>(owner), std::move(path), showcaseIconFaceDecodeWidth(size), std::move(landed)));
}

void paintShowcaseIconFace(QPainter& painter, const QRectF& box, bool hasPath, const QImage& picture,
                           const TessarynPalette& palette) {
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    const double radius = showcaseIconFaceRadius(box.width());
    if (hasPath) {
        // A soft shadow one point below the tile.
        for (int i = 4; i >= 1; --i) {
            painter.setPen(Qt::NoPen);
            painter.setBrush(QColor(0, 0, 0, static_cast<int>(0.18 * 255 / 4)));
            painter.drawRoundedRect(box.translated(0, 1).adjusted(-i * 0.5, -i * 0.5, i * 0.5, i * 0.5),
                                    radius + i * 0.5, radius + i * 0.5);
        }
    }
    QPainterPath clip;
    clip.addRoundedRect(box, radius, radius);
    painter.setClipPath(clip);
    painter.fillRect(box, QColor::fromRgba(TessarynDesignTokens::inputBackgroundOf(palette)));
    if (hasPath) {
        if (picture.isNull()) {
            paintShowcaseSourceGlyph(painter, box, ShowcaseSourceGlyph::picture, 0.4 * box.width(),
                                     QColor::fromRgba(palette.textFaint));
        } else {
            // Cover the square, cropping what overflows.
            const QSizeF covered = QSizeF(picture.size()).scaled(box.size(), Qt::KeepAspectRatioByExpanding);
            painter.drawImage(QRectF(box.center() - QPointF(covered.width() / 2, covered.height() / 2), covered),
                              picture);
        }
    }
    painter.restore();
}

void paintShowcaseRemoveDot(QPainter& painter, const QRectF& box, const TessarynPalette& palette) {
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF circle(box.center() - QPointF(9, 9), QSizeF(18, 18));
    painter.setBrush(QColor::fromRgba(palette.textPrimary));
    painter.setPen(QPen(QColor::fromRgba(palette.surface), 1.5));
    painter.drawEllipse(circle.adjusted(0.75, 0.75, -0.75, -0.75));
    paintShowcaseSourceGlyph(painter, circle, ShowcaseSourceGlyph::cross, 10, QColor::fromRgba(palette.surface));
    painter.restore();
}

}  // namespace vd
