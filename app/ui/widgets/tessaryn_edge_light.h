// The accent light along the top and bottom edges of dialogs and floating panels: fills its
// parent, lets every pointer event through and repaints on its own from a cached image.
#pragma once

#include "core/theme/surface_edge_light.h"

#include <QImage>
#include <QWidget>

namespace vd {

class TessarynEdgeLight : public QWidget {
    Q_OBJECT
  public:
    // Clipped to the parent's rounded outline of radius.
    explicit TessarynEdgeLight(QWidget* parent, double radius = 0);
    void setPalette(const TessarynPalette& palette);

  protected:
    void paintEvent(QPaintEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    TessarynPalette _palette;
    QImage _cache;
    bool _dirty = true;
    double _radius;
};

}  // namespace vd
