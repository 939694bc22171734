#include "engine/watermark/watermark_renderer.h"

#include "framework/canvas/canvas.h"
#include "framework/canvas/paint.h"
#include "framework/canvas/paragraph.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <numbers>

namespace vd {

namespace {

bool hasText(const WatermarkSettings& settings) {
    return settings.text.find_first_not_of(" \t\n\r\f\v") != std::string::npos;
}

bool hasLogo(const WatermarkSettings& settings, const QImage* logo) {
    return logo && !logo->isNull() && logo->height() > 0 && settings.logoAssetId.has_value();
}

std::optional<Paragraph> layOutText(const WatermarkSettings& settings, double h) {
    if (!hasText(settings)) return std::nullopt;
    TextStyle style;
    style.color = settings.textColor;
    if (settings.fontFamily) style.family = QString::fromStdString(*settings.fontFamily);
    style.fontSize = h;
    style.weight = settings.fontWeight;
    style.italic = settings.fontStyle == WatermarkFontStyle::italic;
    // A blur radius of 0.06 h, as a standard deviation.
    style.shadows = std::vector<TextShadow>{{0x66000000u, QPointF(0, 0.03 * h), 0.06 * h * 0.57735 + 0.5}};
    Paragraph paragraph(TextSpan{style, QString::fromStdString(settings.text), {}}, ParagraphStyle{});
    paragraph.layout(std::numeric_limits<double>::infinity());
    return paragraph;
}

void drawStamp(Canvas& canvas, QPointF corner, const WatermarkStampLayout& stamp, const QImage* logo,
               const Paragraph* text) {
    double x = corner.x();
    if (logo) {
        Paint paint;
        paint.filterQuality = FilterQuality::high;
        canvas.drawImageRect(
            *logo, QRectF(0, 0, logo->width(), logo->height()),
            QRectF(x, corner.y() + (stamp.stampHeight - stamp.height) / 2, stamp.logoWidth, stamp.height), paint);
        x += stamp.logoWidth + stamp.gap;
    }
    if (text) canvas.drawParagraph(*text, QPointF(x, corner.y() + (stamp.stampHeight - stamp.textHeight) / 2));
}

}  // namespace

std::optional<WatermarkStampLayout> WatermarkRenderer::measure(QSizeF size, const WatermarkSettings& settings,
                                                               const QImage* logo) {
    const double w = size.width();
    const double h = size.height();
    if (!settings.hasContent() || !(w > 0) || !(h > 0)) return std::nullopt;
    const double s = std::min(w, h);
    // Under 4 units no stamp height is possible (the lower limit passes the upper).
    if (s < 4) return std::nullopt;
    WatermarkStampLayout stamp;
    stamp.height = std::clamp(settings.sizeFraction * s, 4.0, s);
    if (const std::optional<Paragraph> text = layOutText(settings, stamp.height)) {
        stamp.textWidth = text->maxIntrinsicWidth();
        stamp.textHeight = text->height();
    }
    if (hasLogo(settings, logo))
        stamp.logoWidth = stamp.height * static_cast<double>(logo->width()) / static_cast<double>(logo->height());
    stamp.gap = stamp.logoWidth > 0 && stamp.textWidth > 0 ? 0.3 * stamp.height : 0;
    stamp.width = stamp.logoWidth + stamp.gap + stamp.textWidth;
    stamp.stampHeight = std::max(stamp.logoWidth > 0 ? stamp.height : 0.0, stamp.textHeight);
    if (!(stamp.width > 0) || !(stamp.stampHeight > 0)) return std::nullopt;
    return stamp;
}

QRectF WatermarkRenderer::stampRect(QSizeF size, const WatermarkSettings& settings, const WatermarkStampLayout& stamp) {
    const double w = size.width();
    const double h = size.height();
    const double sw = stamp.width;
    const double sh = stamp.stampHeight;
    if (settings.mode == WatermarkLayoutMode::free)
        return QRectF(settings.customPosition.x() * w - sw / 2, settings.customPosition.y() * h - sh / 2, sw, sh);
    const double m = settings.marginFraction * std::min(w, h);
    const int index = static_cast<int>(settings.anchor);
    const int column = index % 3;
    const int row = index / 3;
    const double x = column == 0 ? m : column == 1 ? (w - sw) / 2 : w - sw - m;
    const double y = row == 0 ? m : row == 1 ? (h - sh) / 2 : h - sh - m;
    return QRectF(x, y, sw, sh);
}

void WatermarkRenderer::paint(Canvas& canvas, QSizeF size, const WatermarkSettings& settings, const QImage* logo) {
    const std::optional<WatermarkStampLayout> measured = measure(size, settings, logo);
    if (!measured) return;
    const WatermarkStampLayout& stamp = *measured;
    const std::optional<Paragraph> text = layOutText(settings, stamp.height);
    const QImage* shownLogo = stamp.logoWidth > 0 ? logo : nullptr;
    const Paint layer = Paint::withOpacity(std::clamp(settings.opacity, 0.0, 1.0));
    const double w = size.width();
    const double h = size.height();

    if (settings.mode != WatermarkLayoutMode::tiled) {
        const QRectF rect = stampRect(size, settings, stamp);
        canvas.saveLayer(rect, layer);
        drawStamp(canvas, rect.topLeft(), stamp, shownLogo, text ? &*text : nullptr);
        canvas.restore();
        return;
    }

    const double t = settings.tileSpacingFraction * std::min(w, h);
    const double stepX = stamp.width + t;
    const double stepY = stamp.stampHeight + t;
    // A step that does not advance would never end the pattern.
    if (!(stepX > 0) || !(stepY > 0) || !std::isfinite(stepX) || !std::isfinite(stepY)) return;
    const double d = std::sqrt(w * w + h * h);
    const double columns = std::ceil((w + 2 * d) / stepX) + 1;
    const double rows = std::ceil((h + 2 * d) / stepY);
    if (columns * rows > kMaxTiledStamps) return;
    canvas.saveLayer(QRectF(0, 0, w, h), layer);
    canvas.save();
    canvas.translate(w / 2, h / 2);
    canvas.rotate(settings.tileAngleDegrees * std::numbers::pi / 180);
    canvas.translate(-w / 2, -h / 2);
    int row = 0;
    for (double y = -d; y < h + d; y += stepY, ++row) {
        for (double x = -d + (row % 2 == 1 ? stepX / 2 : 0); x < w + d; x += stepX)
            drawStamp(canvas, QPointF(x, y), stamp, shownLogo, text ? &*text : nullptr);
    }
    canvas.restore();
    canvas.restore();
}

}  // namespace vd
