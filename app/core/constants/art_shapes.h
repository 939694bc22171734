// The shape vocabulary of built-in tile art, in the 100 x 100 design box (y downwards).
// Shapes are added clockwise, so pieces gathered in one non-zero path fill their union.
#pragma once

#include <QPainterPath>
#include <QPointF>
#include <QTransform>

#include <initializer_list>

namespace vd::art {

// A bar with round ends: circles of diameter `width` at a and b and the band between them.
void addCapsule(QPainterPath& path, QPointF a, QPointF b, double width);
QPainterPath capsule(QPointF a, QPointF b, double width);

QPainterPath rrect(double left, double top, double right, double bottom, double radius);
QPainterPath disc(QPointF centre, double radius);
// A circle given by its diameter, as the art tables describe them.
QPainterPath circle(double diameter, QPointF centre);
// Two circles under the even-odd rule: a ring.
QPainterPath annulus(QPointF centre, double outer, double inner);
QPainterPath polygon(std::initializer_list<QPointF> points, bool closed = true);

// A rotation by `angle` (radians, clockwise on screen) about the box centre (50, 50).
QTransform rotateAbout(double angle);

// A new path that fills with the non-zero rule.
QPainterPath windingPath();

}  // namespace vd::art
