/*
 * Starts the canvas with all pages scrolling and applies the stored flag from a zero-delay timer,
 * once build has returned its first mode.
 */
#include "state/documents/panels/canvas_display_mode.h"

#include "core/config/preference_store_provider.h"
#include "framework/prefs/preference_store.h"

#include <QCoreApplication>
#include <QTimer>

namespace vd {

const NotifierProvider<CanvasDisplayModeNotifier> canvasDisplayModeProvider;

std::string toString(CanvasDisplayMode mode) {
    return mode == CanvasDisplayMode::singlePage ? "CanvasDisplayMode.singlePage" : "CanvasDisplayMode.scrollAllPages";
}

CanvasDisplayMode CanvasDisplayModeNotifier::build(Ref& ref) {
    const auto store = ref.read(preferenceStoreProvider);
    const AliveToken alive = _alive.renew();
    // The timer's context is the application object, so it still fires after this holder is gone;
    // the token must be tested before `this` is used.
    QTimer::singleShot(0, QCoreApplication::instance(), [this, alive, store] {
        if (!alive.isAlive() || !store) return;
        const auto singlePage = store->getBool(preferenceKey);
        if (!singlePage) return;
        setState(*singlePage ? CanvasDisplayMode::singlePage : CanvasDisplayMode::scrollAllPages);
    });
    return CanvasDisplayMode::scrollAllPages;
}

}  // namespace vd
