// What the executable hands the application logic at start: the messenger its method
// channels live on and the widget the logic builds its screens into.
#pragma once

class QWidget;

namespace vd {

class BinaryMessenger;

struct HostBinding {
    BinaryMessenger* messenger = nullptr;
    QWidget* contentHost = nullptr;
};

}  // namespace vd
