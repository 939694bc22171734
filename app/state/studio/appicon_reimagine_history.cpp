/*
 * Releases a document's look thumbnails while its batches are still held, and only then drops the
 * entry.
 */
#include "state/studio/appicon_reimagine_history.h"

#include "state/studio/studio_session_hooks.h"

namespace vd {

void AppIconReimagineHistoryNotifier::release(const std::string& id) {
    if (!state().contains(id)) return;
    ref().read(lookThumbnailReleaserProvider)(id);
    drop(id);
}

const NotifierProvider<AppIconReimagineHistoryNotifier> appIconReimagineHistoryProvider;

}  // namespace vd
