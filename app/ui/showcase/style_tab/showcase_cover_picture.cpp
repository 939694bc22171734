/*
 * Fills a rounded box with a colour, then draws the middle part of a picture that has the box's
 * proportions or, for a null picture, whatever the caller's callback paints.
 */
#include "ui/showcase/style_tab/showcase_cover_picture.h"

#include <QPainter>
#include <QPainterPath>

#include <algorithm>

namespace vd {

void paintShowcaseCoverPicture(QPainter& painter, const QRectF& box, const QImage& preview, const QColor& background,
                               const std::function<void()>& placeholder) {
    QPainterPath clip;
    clip.addRoundedRect(box, 8, 8);
    painter.save();
    painter.setClipPath(clip);
    painter.fillRect(box, background);
    if (!preview.isNull()) {
        const QSizeF source = preview.size();
        // The larger ratio makes both sides reach the box: a 400x200 picture in a 100x100 box
        // gives 0.5, so its middle 200x200 pixels are drawn.
        const double scale = std::max(box.width() / source.width(), box.height() / source.height());
        const QSizeF shown(box.width() / scale, box.height() / scale);
        painter.drawImage(box, preview,
                          QRectF((source.width() - shown.width()) / 2, (source.height() - shown.height()) / 2,
                                 shown.width(), shown.height()));
    } else if (placeholder) {
        placeholder();
    }
    painter.restore();
}

}  // namespace vd
