#include "vireldeck_app/app/pending_project.h"

#include "framework/logging/log.h"

namespace vd {

QString PendingProject::windowTitle() const {
    return _session ? QStringLiteral("Untitled - Vireldeck") : QStringLiteral("Vireldeck");
}

Task<void> PendingProject::newProject() {
    _session = true;
    if (_onChange) _onChange();
    co_return;
}

Task<void> PendingProject::open(QString path, VireldeckOpenSource) {
    logDebug("[vireldeck]", QStringLiteral("opening projects is not available yet: ") + path);
    co_return;
}

Task<void> PendingProject::openWithDialog() {
    co_return;
}
Task<void> PendingProject::save(bool) {
    co_return;
}
Task<bool> PendingProject::settleUnsaved(Ask) {
    co_return true;
}
Task<std::vector<QString>> PendingProject::loadRecents() {
    co_return std::vector<QString>{};
}
Task<bool> PendingProject::resolveRecent(QString) {
    co_return false;
}
Task<void> PendingProject::removeRecent(QString) {
    co_return;
}

}  // namespace vd
