// A frosted translucent fill: clipped to a rounded rectangle, the blurred backdrop, a palette
// tint and a faint top sheen, under the widget's children.
#pragma once

#include "core/theme/tessaryn_palette.h"
#include "ui/widgets/backdrop_blur.h"

#include <QWidget>

namespace vd {

class TessarynGlassFill : public QWidget {
    Q_OBJECT
  public:
    static uint32_t fillOf(const TessarynPalette& palette);

    TessarynGlassFill(double radius, double blurSigma = 10, bool sheen = true, QWidget* parent = nullptr);
    void setPalette(const TessarynPalette& palette);
    const TessarynPalette& palette() const { return _palette; }

  protected:
    void paintEvent(QPaintEvent* event) override;

  private:
    TessarynPalette _palette;
    double _radius;
    double _sigma;
    bool _sheen;
    BackdropBlur _backdrop;
};

}  // namespace vd
