#include "vireldeck_app/end_to_end/look_sweep/contrast_fixture.h"

#include <QFontInfo>

#include <algorithm>
#include <cmath>
#include <map>

namespace vd::test {
namespace {

double linear(double channel) {
    return channel <= 0.03928 ? channel / 12.92 : std::pow((channel + 0.055) / 1.055, 2.4);
}

// 96 logical pixels to the inch: 18 pt is 24 px, 14 pt 18.67 px.
double pointSizeOf(const QFont& font) {
    if (font.pixelSize() > 0) return font.pixelSize() * 72.0 / 96.0;
    return font.pointSizeF();
}

}  // namespace

double relativeLuminance(QColor c) {
    return 0.2126 * linear(c.redF()) + 0.7152 * linear(c.greenF()) + 0.0722 * linear(c.blueF());
}

double contrastRatio(QColor a, QColor b) {
    const double la = relativeLuminance(a);
    const double lb = relativeLuminance(b);
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

QColor composite(QColor over, QColor under) {
    const double a = over.alphaF();
    return QColor::fromRgbF(float(over.redF() * a + under.redF() * (1 - a)),
                            float(over.greenF() * a + under.greenF() * (1 - a)),
                            float(over.blueF() * a + under.blueF() * (1 - a)));
}

std::optional<QColor> dominantColour(const QImage& pixels, const QRect& rect, std::optional<QColor> ink) {
    const QRect area = rect & pixels.rect();
    if (area.isEmpty()) return std::nullopt;
    struct Bucket {
        int count = 0;
        int64_t r = 0, g = 0, b = 0;
    };
    std::map<uint32_t, Bucket> buckets;
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x) {
            const QRgb p = pixels.pixel(x, y);
            if (ink && contrastRatio(QColor::fromRgb(p), *ink) < 1.25) continue;
            Bucket& bucket = buckets[(uint32_t(qRed(p)) >> 3) << 10 | (uint32_t(qGreen(p)) >> 3) << 5 | qBlue(p) >> 3];
            ++bucket.count;
            bucket.r += qRed(p);
            bucket.g += qGreen(p);
            bucket.b += qBlue(p);
        }
    if (buckets.empty()) return ink ? dominantColour(pixels, rect) : std::nullopt;
    const auto most = std::max_element(buckets.begin(), buckets.end(),
                                       [](const auto& a, const auto& b) { return a.second.count < b.second.count; });
    const Bucket& b = most->second;
    return QColor(int(b.r / b.count), int(b.g / b.count), int(b.b / b.count));
}

bool isLargeOrIcon(const DrawnText& text) {
    const QString family = QFontInfo(text.font).family();
    if (family.contains(QStringLiteral("Phosphor")) || family.contains(QStringLiteral("TessarynFont"))) return true;
    const double points = pointSizeOf(text.font);
    return points >= 18 || (points >= 14 && text.font.weight() >= QFont::Bold);
}

std::optional<TextContrast> contrastOf(const DrawnText& text, const QImage& pixels) {
    const QRect rect = text.rect.toAlignedRect() & pixels.rect();
    QColor opaqueInk = text.ink;
    opaqueInk.setAlpha(255);
    // Faint ink leaves glyph pixels close to the background: only strong ink is left out.
    const std::optional<QColor> background =
        dominantColour(pixels, rect, text.ink.alphaF() > 0.8 ? std::optional<QColor>(opaqueInk) : std::nullopt);
    if (!background) return std::nullopt;
    TextContrast c;
    c.background = *background;
    c.ink = composite(text.ink, *background);
    c.ratio = contrastRatio(c.ink, c.background);
    c.required = isLargeOrIcon(text) ? 3.0 : 4.5;
    // A text whose ink differs from its background yet leaves no pixel of that difference was
    // painted over by something drawn after it.
    if (c.ratio >= 1.5) {
        double strongest = 1;
        for (int y = rect.top(); y <= rect.bottom(); ++y)
            for (int x = rect.left(); x <= rect.right(); ++x)
                strongest = std::max(strongest, contrastRatio(QColor::fromRgb(pixels.pixel(x, y)), c.background));
        c.hidden = strongest < 1 + (c.ratio - 1) * 0.3;
    }
    return c;
}

}  // namespace vd::test
