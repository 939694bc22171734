// What the executable hands the application logic at start: the logic's end of the method
// channel link and the widget the logic builds its screens into.
#pragma once

class QWidget;

namespace vd {

class BinaryMessenger;

struct HostBinding {
    BinaryMessenger* messenger = nullptr;
    QWidget* contentHost = nullptr;
};

}  // namespace vd
