// The shadow of a floating surface, painted by a sibling just beneath it that never takes the
// pointer, so that the surface's widget covers only the surface and what lies around it stays
// clickable.
#pragma once

#include "core/theme/box_decoration.h"

#include <QPointer>
#include <QWidget>

#include <vector>

namespace vd {

class ShadowUnderlay : public QWidget {
  public:
    static constexpr int margin = 96;

    // Follows surface (its geometry, visibility, parent and life); surface and it share a parent.
    ShadowUnderlay(QWidget* surface, std::vector<BoxShadow> shadows, double radius);
    // Repaints only when the shadows differ from those shown.
    void setShadows(std::vector<BoxShadow> shadows);
    // How the surface is shown while it animates: its opacity, a scale about origin (in the
    // surface's coordinates) and a shift. The shadow follows all three.
    void setPresentation(double opacity, double scale = 1.0, QPointF origin = {}, QPointF shift = {});
    void setRadius(double radius);
    const std::vector<BoxShadow>& shadows() const { return _shadows; }

  protected:
    void paintEvent(QPaintEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    void follow();

    QPointer<QWidget> _surface;
    std::vector<BoxShadow> _shadows;
    double _radius;
    double _opacity = 1.0;
    double _scale = 1.0;
    QPointF _origin;
    QPointF _shift;
};

}  // namespace vd
