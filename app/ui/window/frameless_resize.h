// A window without a system frame has no edges to drag: this gives it a thin band along its
// border where the pointer shows the resize cursor and a press starts the system's resize.
#pragma once

#include <QObject>
#include <QPointer>
#include <QWidget>

namespace vd {

class FramelessResize : public QObject {
    Q_OBJECT
  public:
    static constexpr int band = 5;

    // Watches every widget of window; owned by window.
    static FramelessResize* install(QWidget* window);

    // The edges under pos (window coordinates); none inside the band-free area or while the
    // window is maximised or full screen.
    Qt::Edges edgesAt(const QPoint& pos) const;

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    explicit FramelessResize(QWidget* window);

    QPointer<QWidget> _window;
    bool _cursorSet = false;
};

}  // namespace vd
