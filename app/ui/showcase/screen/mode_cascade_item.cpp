#include "ui/showcase/screen/mode_cascade_item.h"

#include <QVBoxLayout>

namespace vd {

ModeCascadeItem::ModeCascadeItem(QWidget* child, QWidget* parent) : QWidget(parent), _child(child) {
    // The layout hands the child the item's constraints and the item takes the child's size hints.
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    if (child) layout->addWidget(child);
    setAttribute(Qt::WA_NoSystemBackground);
    setSizePolicy(child ? child->sizePolicy() : QSizePolicy(QSizePolicy::Preferred, QSizePolicy::Preferred));
}

}  // namespace vd
