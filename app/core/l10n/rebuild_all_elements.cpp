/*
 * Broadcasts a language change synchronously, so the event can live on the stack and its handlers
 * have run on return.
 */
#include "core/l10n/rebuild_all_elements.h"

#include <QCoreApplication>
#include <QEvent>

namespace vd {

void rebuildAllElements() {
    QCoreApplication* app = QCoreApplication::instance();
    if (!app) return;
    QEvent event(QEvent::LanguageChange);
    QCoreApplication::sendEvent(app, &event);
}

}  // namespace vd
