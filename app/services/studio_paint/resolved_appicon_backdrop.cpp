/*
 * Turns a backdrop choice into a plain value and paints that value. resolveAppIconBackdrop looks
 * up the checker colours and the decoded picture, and asks for a decode when there is none yet;
 * the result does not update itself, so it has to be resolved again once the picture arrives.
 * paint chooses by kind and falls back to the theme colour, and paintFramedAs runs the same paint
 * over a larger frame under a clip.
 */
#include "services/studio_paint/resolved_appicon_backdrop.h"

#include "core/constants/checker_presets.h"
#include "framework/values/hash_combine.h"
#include "services/studio_paint/checkerboard_painter.h"

#include <cmath>
#include <functional>

namespace vd {
namespace {

bool hasArea(const QRectF& rect) {
    return rect.left() < rect.right() && rect.top() < rect.bottom();
}

// QImage copies that share pixels have the same cache key, while two decodes of one file differ.
// No image and a null image both give 0, and both paint the theme colour.
qint64 imageIdentity(const std::optional<QImage>& image) {
    return image ? image->cacheKey() : 0;
}

}  // namespace

QRectF appIconCoverCrop(QSizeF picture, double aspect) {
    const double w = picture.width(), h = picture.height();
    const QRectF whole(0, 0, w, h);
    if (!(w > 0 && h > 0 && aspect > 0 && std::isfinite(aspect))) return whole;
    // The picture is wider than the target, so the sides are cut: 1920 x 1080 at aspect 1 gives x
    // 420 and 1080 x 1080. Otherwise top and bottom are cut: 1000 x 2000 gives y 500 and 1000 x
    // 1000.
    if (w / h > aspect) return QRectF((w - aspect * h) / 2, 0, aspect * h, h);
    return QRectF(0, (h - w / aspect) / 2, w, w / aspect);
}

// The aspect must be finite and above zero, which paintFramedAs checks first. A 100 x 100
// rectangle at aspect 2 gets a 200 x 100 frame, at aspect 0.5 a 100 x 200 one.
QRectF appIconBackdropFrame(const QRectF& rect, double aspect) {
    const double width = std::max(rect.width(), rect.height() * aspect);
    const double height = width / aspect;
    const QPointF centre = rect.center();
    return QRectF(centre.x() - width / 2, centre.y() - height / 2, width, height);
}

Paint ResolvedAppIconBackdrop::paintFor(const QRectF& rect) const {
    if (kind != AppIconBackdropKind::fill) return Paint::fill(themeColor);
    if (const SolidFill* solid = fill.solid()) return Paint::fill(solid->color);
    const GradientFill* gradient = fill.gradient();
    // A gradient cannot be laid across a rectangle without area, so its first stop stands in, or
    // transparent when it has no stops.
    if (!hasArea(rect)) return Paint::fill(gradient->stops.empty() ? 0u : gradient->stops.front().color);
    // The canvas's sweep runs clockwise with y down, as the studio's gradients are drawn.
    Paint paint = Paint::fill(0xFF000000u);
    paint.shader = gradient->toPlatformGradient(rect);
    return paint;
}

void ResolvedAppIconBackdrop::paint(Canvas& canvas, const QRectF& rect) const {
    if (!hasArea(rect)) return;
    switch (kind) {
        case AppIconBackdropKind::checker:
            paintCheckerboard(canvas, rect, checkerDark, checkerLight);
            return;
        case AppIconBackdropKind::fill:
            canvas.drawRect(rect, paintFor(rect));
            return;
        case AppIconBackdropKind::image:
            if (image && !image->isNull()) {
                Paint paint;
                paint.filterQuality = FilterQuality::medium;
                canvas.drawImageRect(*image, appIconCoverCrop(image->size(), rect.width() / rect.height()), rect,
                                     paint);
                return;
            }
            // A picture that is absent or null leaves the switch and gets the theme colour below,
            // as the theme kind does.
            break;
        case AppIconBackdropKind::theme:
            break;
    }
    canvas.drawRect(rect, Paint::fill(themeColor));
}

void ResolvedAppIconBackdrop::paintFramedAs(Canvas& canvas, const QRectF& rect, double aspect) const {
    if (!std::isfinite(aspect) || aspect <= 0) {
        paint(canvas, rect);
        return;
    }
    if (!hasArea(rect)) return;
    canvas.save();
    canvas.clipRect(rect);
    // Painting the whole frame makes gradients, picture crops and checker squares line up with the
    // frame; the clip then shows only the part inside the rectangle.
    paint(canvas, appIconBackdropFrame(rect, aspect));
    canvas.restore();
}

bool ResolvedAppIconBackdrop::operator==(const ResolvedAppIconBackdrop& other) const {
    return kind == other.kind && fill == other.fill && imageIdentity(image) == imageIdentity(other.image) &&
           themeColor == other.themeColor && checkerLight == other.checkerLight && checkerDark == other.checkerDark;
}

// Covers the same fields as operator==, so equal backdrops hash alike. A field added to one
// belongs in the other.
size_t ResolvedAppIconBackdrop::hash() const {
    size_t seed = std::hash<int>{}(static_cast<int>(kind));
    seed = hashCombine(seed, fill.hash());
    seed = hashCombine(seed, std::hash<qint64>{}(imageIdentity(image)));
    seed = hashCombine(seed, std::hash<uint32_t>{}(themeColor));
    seed = hashCombine(seed, std::hash<uint32_t>{}(checkerLight));
    return hashCombine(seed, std::hash<uint32_t>{}(checkerDark));
}

ResolvedAppIconBackdrop resolveAppIconBackdrop(const AppIconBackdrop& backdrop, std::string_view checkerPresetId,
                                               uint32_t themeColor, AppIconBackdropImageSource* images) {
    const CheckerPreset& preset = CheckerPresets::byId(checkerPresetId);
    std::optional<QImage> image;
    if (backdrop.kind == AppIconBackdropKind::image && backdrop.imagePath && images) {
        image = images->picture(*backdrop.imagePath);
        // A path that failed is not requested again, otherwise every resolve would start another
        // decode of it.
        if (!image && !images->hasFailed(*backdrop.imagePath)) images->requestLoad(*backdrop.imagePath);
    }
    // Filled by position in the order the members are declared. The last three are all uint32_t,
    // so swapping them would still compile.
    return ResolvedAppIconBackdrop{backdrop.kind, backdrop.fill,    std::move(image),
                                   themeColor,    preset.lightCell, preset.darkCell};
}

Task<void> AppIconBackdropImageSource::load(std::string path) {
    requestLoad(path);
    co_return;
}

}  // namespace vd
