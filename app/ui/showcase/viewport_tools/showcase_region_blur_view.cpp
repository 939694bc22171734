#include "ui/showcase/viewport_tools/showcase_region_blur_view.h"

#include "framework/canvas/canvas.h"
#include "services/export/showcase/showcase_region_blur.h"

#include <QSizeF>

namespace vd {

QImage showcaseRegionBlurImage(const QImage& image, const std::optional<ShowcaseBlurKey>& key) {
    if (!key || image.isNull()) return image;
    const QSizeF size(image.size());
    if (!(ShowcaseRegionBlurParams::of(size, *key).sigma > 0)) return image;
    const QImage source = image.convertToFormat(QImage::Format_RGBA8888_Premultiplied);
    QImage target(image.size(), QImage::Format_RGBA8888_Premultiplied);
    target.fill(Qt::transparent);
    {
        Canvas canvas(target);
        paintShowcaseRegionBlur(canvas, size, *key, [&source](Canvas& on) { on.drawImage(source, QPointF(0, 0)); });
    }
    return target;
}

const QImage& ShowcaseRegionBlurView::blurred(const QImage& image, const std::optional<ShowcaseBlurKey>& key) {
    const bool sameKey = (_key.has_value() == key.has_value()) && (!key || *_key == *key);
    if (_result.isNull() || image.cacheKey() != _sourceKey || !sameKey) {
        _result = showcaseRegionBlurImage(image, key);
        _sourceKey = image.cacheKey();
        _key = key;
    }
    return _result;
}

}  // namespace vd
