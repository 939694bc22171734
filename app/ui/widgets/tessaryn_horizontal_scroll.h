// A sideways strip (chips, thumbnails) made usable with a mouse: the vertical wheel scrolls it,
// the mouse drags it, edges with hidden content fade, and round arrows page it while hovered.
#pragma once

#include "core/theme/tessaryn_palette.h"

#include <QPointer>
#include <QPropertyAnimation>
#include <QScrollArea>
#include <QWidget>

#include <utility>

class QGraphicsOpacityEffect;

namespace vd {

class ProviderContainer;

class TessarynHorizontalScroll : public QWidget {
    Q_OBJECT
  public:
    TessarynHorizontalScroll(ProviderContainer& container, QWidget* content, QWidget* parent = nullptr,
                             double fadeWidth = 24, double pageFraction = 0.8);

    // Pixels hidden before and after the viewport; 0.5 or less counts as none.
    std::pair<double, double> hidden() const;
    int position() const;
    void page(int direction);
    QWidget* leadingArrow() const { return _leading; }
    QWidget* trailingArrow() const { return _trailing; }
    // Whether the edges fade now (either side has hidden content).
    bool isFaded() const;
    QSize sizeHint() const override;

  protected:
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    void refresh();
    bool insideVerticalScroller() const;

    QScrollArea* _area;
    QGraphicsOpacityEffect* _fade;
    QWidget* _leading;
    QWidget* _trailing;
    QPropertyAnimation _paging;
    double _fadeWidth;
    double _pageFraction;
    bool _hovering = false;
    bool _dragging = false;
    QPointF _dragLast;
};

}  // namespace vd
