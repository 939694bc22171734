// The Vireldeck executable: creates the application, its window and channels, then hands
// over to the application logic.
#include <QApplication>
#include <QMainWindow>

#include "framework/host/host_binding.h"

extern "C" int vireldeck_app_main(vd::HostBinding* binding);

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    QMainWindow window;
    window.setWindowTitle(QStringLiteral("Vireldeck"));
    auto* content = new QWidget(&window);
    window.setCentralWidget(content);
    vd::HostBinding binding{nullptr, content};
    if (vireldeck_app_main(&binding) != 0) return 1;
    window.resize(1280, 800);
    window.show();
    return app.exec();
}
