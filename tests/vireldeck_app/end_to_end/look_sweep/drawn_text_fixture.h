// Every text a window draws, as its widgets paint it: rendered once through a paint device that
// keeps each text item (its string, font, ink and opacity, and where it lands on the window), and
// once into pixels, so each text can be judged against what is actually drawn beneath it.
#pragma once

#include <QColor>
#include <QFont>
#include <QImage>
#include <QPointer>
#include <QRectF>
#include <QString>
#include <QWidget>

#include <vector>

namespace vd::test {

struct DrawnText {
    QString text;
    QFont font;
    QColor ink;          // the pen's colour, its alpha already multiplied by every opacity on the way
    bool flatInk = true;  // false for a gradient or textured pen, whose colour varies over the text
    QRectF rect;         // on the window, clipped to what its painter may touch
    QPointer<QWidget> widget;
    QString widgetPath;  // class and object names from the window down, for a reader of a failure
    bool enabled = true;  // the widget and its ancestors are enabled
};

struct WindowLook {
    QImage pixels;
    std::vector<DrawnText> texts;
};

// `window` as it is on screen now: its pixels and the texts its widgets draw.
WindowLook lookOf(QWidget& window);

// "Class#objectName > ..." from the window down to `widget`.
QString widgetPath(const QWidget* widget);

}  // namespace vd::test
