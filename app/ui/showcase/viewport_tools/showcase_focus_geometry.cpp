#include "ui/showcase/viewport_tools/showcase_focus_geometry.h"

#include <QLineF>

#include <algorithm>
#include <cmath>
#include <limits>
#include <numbers>

namespace vd {
namespace {

constexpr double kKnobSlop = 12;
constexpr double kRingSlop = 8;

}  // namespace

QRectF showcaseFocusRulerRect(QPointF p, double r) {
    return QRectF(p.x() - 90, p.y() + r + 16, 180, 16);
}

QRectF showcaseFocusRulerHitRect(QPointF p, double r) {
    return showcaseFocusRulerRect(p, r).adjusted(-6, -4, 6, 30);
}

QPointF showcaseFocusKnob(QPointF p, double r) {
    const double angle = -std::numbers::pi / 4;
    return p + QPointF(r * std::cos(angle), r * std::sin(angle));
}

std::optional<ShowcaseFocusHandle> showcaseFocusHit(QPointF position, QPointF p, double r) {
    if (showcaseFocusRulerHitRect(p, r).contains(position)) return ShowcaseFocusHandle::ruler;
    if (QLineF(position, showcaseFocusKnob(p, r)).length() <= kKnobSlop) return ShowcaseFocusHandle::ring;
    const double d = QLineF(position, p).length();
    if (std::abs(d - r) <= kRingSlop) return ShowcaseFocusHandle::ring;
    if (d < r) return ShowcaseFocusHandle::crosshair;
    return std::nullopt;
}

QString showcaseFocusOffsetLabel(double metres) {
    // std::round rounds halves away from zero; the magnitude is printed so a tiny negative value
    // never reads "-0.0".
    const double tenths = std::round(metres * 10000);
    const double mm = tenths / 10;
    const QString magnitude = QString::number(std::abs(mm), 'f', 1);
    if (tenths > 0) return QStringLiteral("+") + magnitude + QStringLiteral(" mm");
    if (tenths < 0) return QStringLiteral("-") + magnitude + QStringLiteral(" mm");
    return magnitude + QStringLiteral(" mm");
}

ShowcaseDepthOfField showcaseDepthOfField(double s, double fStop, double blurAmount, double focalLengthMm,
                                          int exportHeight) {
    const double f = focalLengthMm / 1000;
    const double height = std::max(exportHeight, 1);
    const double sharpAt = std::max(s, 1.0001 * f);
    const double blur = blurAmount > 0 ? blurAmount : 1e-9;
    const double x = (0.024 / height) * fStop * (sharpAt - f) / (blur * f * f);
    const double nearM = sharpAt / (1 + x);
    const double farM = x >= 1 ? std::numeric_limits<double>::infinity() : sharpAt / (1 - x);
    return {nearM - s, farM - s};
}

}  // namespace vd
