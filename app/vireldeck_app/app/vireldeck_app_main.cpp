#include "vireldeck_app/app/vireldeck_app_main.h"

#include <QLabel>
#include <QVBoxLayout>
#include <QWidget>

namespace vd {

int runVireldeckApp(const HostBinding& binding) {
    if (!binding.contentHost) return 1;
    // The root screen arrives with the app shell; until then the window shows its name.
    auto* layout = new QVBoxLayout(binding.contentHost);
    layout->addWidget(new QLabel(QStringLiteral("Vireldeck"), binding.contentHost), 0, Qt::AlignCenter);
    return 0;
}

}  // namespace vd
