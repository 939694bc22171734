// A small turning progress indicator (stroke 2); it turns only while shown and takes no pointer
// input.
#pragma once

#include <QColor>
#include <QTimer>
#include <QWidget>

namespace vd {

class BusySpinner : public QWidget {
    Q_OBJECT
  public:
    BusySpinner(int diameter, QColor color, QWidget* parent = nullptr);
    void setColor(QColor color);

  protected:
    void paintEvent(QPaintEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;

  private:
    QColor _color;
    QTimer _timer;
    double _angle = 0;
};

}  // namespace vd
