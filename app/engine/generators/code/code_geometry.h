// What a code symbol draws for one canvas size: plain shapes with an ink, the background's
// bounds, an optional cleared area and an optional line of text. Computed on every paint.
#pragma once

#include "framework/canvas/rrect.h"

#include <QPointF>
#include <QRectF>
#include <QString>

#include <optional>
#include <variant>
#include <vector>

namespace vd {

enum class CodeInk : uint8_t { module, finder };

struct CodeRect {
    QRectF rect;
    // Elliptical corner radii.
    QSizeF topLeft{0, 0}, topRight{0, 0}, bottomLeft{0, 0}, bottomRight{0, 0};

    static CodeRect uniform(const QRectF& rect, double radius);
    bool isRounded() const;
    RRect toRRect() const { return RRect::fromRectAndCorners(rect, topLeft, topRight, bottomRight, bottomLeft); }
};

struct CodeOval {
    QRectF rect;
};

struct CodePolygon {
    std::vector<QPointF> points;
};

// Outer and inner filled together even-odd: the inner shape is a hole.
struct CodeRing {
    std::variant<CodeRect, CodeOval> outer;
    std::variant<CodeRect, CodeOval> inner;
};

using CodeShapeKind = std::variant<CodeRect, CodeOval, CodePolygon, CodeRing>;

struct CodeShape {
    CodeShapeKind shape;
    CodeInk ink = CodeInk::module;
};

struct CodeTextBand {
    QString text;
    QRectF rect;  // the text is centred in it
};

struct CodeGeometry {
    QRectF bounds;      // filled by the background
    QRectF symbolRect;  // the code without its quiet zone; fill gradients are laid over it
    std::vector<CodeShape> shapes;
    std::optional<CodeShapeKind> clearance;
    std::optional<CodeTextBand> textBand;

    bool isEmpty() const { return shapes.empty(); }
};

}  // namespace vd
