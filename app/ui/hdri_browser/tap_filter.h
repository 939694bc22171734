// Makes a plain widget (a label) run an action on a click released over it.
#pragma once

#include <QWidget>

#include <functional>

namespace vd {

void onTap(QWidget* widget, std::function<void()> action);

}  // namespace vd
