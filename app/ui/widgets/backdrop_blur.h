// The frosted look of glass surfaces: what lies behind a widget's rectangle, blurred. Only that
// rectangle is rendered, at a quarter of its size, and the blurred result is kept per widget
// until the size, the palette or the content behind change.
#pragma once

#include <QImage>
#include <QRect>

#include <cstddef>

class QPainter;
class QWidget;

namespace vd {

class BackdropBlur {
  public:
    // True while a backdrop is being rendered: glass widgets then paint nothing, so that they
    // neither show in their own backdrop nor recurse into it.
    static bool isGrabbing();

    // Paints into painter, over rect (in self's coordinates), the blurred content of self's
    // window behind it with standard deviation sigma.
    void paint(QPainter& painter, QWidget& self, const QRect& rect, double sigma, std::size_t paletteHash);

  private:
    QImage _blurred;
    QSize _size;
    std::size_t _paletteHash = 0;
    std::size_t _contentHash = 0;
    double _sigma = 0;
};

}  // namespace vd
