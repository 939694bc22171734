/*
 * Turns a paint into one QBrush: the shader kind picks a Qt gradient or a texture, and a paint
 * without a shader gives a solid brush. Gradients get the paint's alpha multiplied into their
 * stops by setStops, while an image is redrawn faded. The shader's matrix then becomes the brush
 * transform.
 */
#include "framework/canvas/paint_brush.h"

#include "framework/canvas/shader_data.h"
#include "framework/canvas/to_qcolor.h"

#include <QConicalGradient>
#include <QLinearGradient>
#include <QPainter>
#include <QRadialGradient>

#include <algorithm>
#include <cmath>
#include <numbers>

namespace vd {

namespace {

QGradient::Spread spreadOf(TileMode mode) {
    switch (mode) {
        case TileMode::repeat:
            return QGradient::RepeatSpread;
        case TileMode::mirror:
            return QGradient::ReflectSpread;
        case TileMode::clamp:
        case TileMode::decal:
            return QGradient::PadSpread;
    }
    return QGradient::PadSpread;
}

// Maps stop positions from 0..1 onto from..to, which lets a sweep cover part of a turn: with from
// 0.25 and to 0.75, a stop at 0.5 lands at 0.5 and one at 0 at 0.25. Results are clamped because
// Qt takes positions in 0..1. stopColors must be at least as long as stopPositions.
void setStops(QGradient& gradient, const ShaderData& data, double alpha, double from = 0, double to = 1) {
    QGradientStops stops;
    for (std::size_t i = 0; i < data.stopPositions.size(); ++i) {
        const auto& c = data.stopColors[i];
        const double at = std::clamp(from + data.stopPositions[i] * (to - from), 0.0, 1.0);
        stops.append({at, QColor::fromRgbF(c[0], c[1], c[2], float(c[3] * alpha))});
    }
    gradient.setStops(stops);
    gradient.setSpread(spreadOf(data.tileX));
}

}  // namespace

QBrush toQBrush(const Paint& paint) {
    if (!paint.shader) return QBrush(toQColor(paint.color));
    const ShaderData& data = paint.shader->data();
    const double alpha = paint.alpha();
    switch (data.kind) {
        case ShaderData::Kind::linear: {
            QLinearGradient gradient(data.from, data.to);
            setStops(gradient, data, alpha);
            QBrush brush(gradient);
            brush.setTransform(data.matrix);
            return brush;
        }
        case ShaderData::Kind::radial: {
            QRadialGradient gradient(data.from, data.radius);
            setStops(gradient, data, alpha);
            QBrush brush(gradient);
            brush.setTransform(data.matrix);
            return brush;
        }
        case ShaderData::Kind::sweep: {
            // Qt turns counter-clockwise with y up; ours turns clockwise on screen: mirror in y.
            const double turn = 2 * std::numbers::pi;
            QConicalGradient gradient(data.from, 0);
            setStops(gradient, data, alpha, data.startAngle / turn, data.endAngle / turn);
            QBrush brush(gradient);
            // Moves the centre to the origin, flips y and moves back, before the shader's matrix
            // applies. With the centre at (10, 10), the point (10, 15) goes to (10, 5).
            const QTransform mirror = QTransform::fromTranslate(-data.from.x(), -data.from.y()) *
                                      QTransform::fromScale(1, -1) *
                                      QTransform::fromTranslate(data.from.x(), data.from.y());
            brush.setTransform(mirror * data.matrix);
            return brush;
        }
        case ShaderData::Kind::image: {
            QImage image = data.image;
            if (alpha < 1) {
                image = image.convertToFormat(QImage::Format_ARGB32_Premultiplied);
                QImage faded(image.size(), QImage::Format_ARGB32_Premultiplied);
                faded.fill(Qt::transparent);
                QPainter painter(&faded);
                painter.setOpacity(alpha);
                painter.drawImage(0, 0, image);
                // Painting ends before the image is assigned: a QImage with an active painter is
                // copied deeply rather than shared.
                painter.end();
                image = faded;
            }
            QBrush brush(image);
            brush.setTransform(data.matrix);
            return brush;
        }
        case ShaderData::Kind::fragment:
            break;
    }
    return QBrush(toQColor(paint.color));
}

}  // namespace vd
