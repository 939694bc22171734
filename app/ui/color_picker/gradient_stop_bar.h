// The strip of a gradient with a handle under each stop. A tap on the strip selects the stop
// within reach or inserts one; a handle is tapped to select, dragged sideways to move its stop
// and dragged more than 40 px up or down to take it off (while more than two remain).
#pragma once

#include "core/theme/tessaryn_palette.h"
#include "core/fill/gradient_stop.h"

#include <QWidget>

#include <functional>
#include <optional>
#include <vector>

namespace vd {

class ProviderContainer;

class GradientStopBar : public QWidget {
    Q_OBJECT
  public:
    static constexpr int barHeight = 40;
    static constexpr int stripHeight = 24;
    // The strip is inset by this on both sides so that the end handles stay inside the widget.
    static constexpr int inset = 6;

    GradientStopBar(ProviderContainer& container, std::vector<GradientStop> stops, int selectedIndex,
                    QWidget* parent = nullptr);
    void setStops(std::vector<GradientStop> stops, int selectedIndex);

    // The strip's width (W) and a stop's x in widget coordinates.
    double stripWidth() const;
    double stopX(double position) const;

    std::function<void(std::vector<GradientStop>)> onChanged;
    std::function<void(int)> onSelect;
    std::function<void()> onChangeEnd;

  protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

  private:
    std::optional<int> handleAt(const QPointF& point) const;

    std::vector<GradientStop> _stops;
    int _selectedIndex;
    TessarynPalette _palette;
    // The press and what it landed on.
    bool _pressed = false;
    QPointF _pressPoint;
    QPointF _lastPoint;
    std::optional<int> _pressedHandle;
    // The handle drag.
    std::optional<int> _dragIndex;
    double _dragDy = 0;
};

}  // namespace vd
