// Marks one card or row as an item of the screen's mode cascade without changing how it looks or
// behaves: the child fills the item, with no layer, offset or opacity of its own, and takes the
// item's pointer input as if the item were not there.
#pragma once

#include <QWidget>

namespace vd {

class ModeCascadeItem : public QWidget {
    Q_OBJECT
  public:
    explicit ModeCascadeItem(QWidget* child, QWidget* parent = nullptr);
    QWidget* child() const { return _child; }

  private:
    QWidget* _child;
};

}  // namespace vd
