/*
 * Supplies the default hooks, which callers reach through providers so that either can be
 * replaced.
 */
#include "state/studio/studio_session_hooks.h"

#include "engine/image/appicon_look_thumbnail_cache/appicon_look_thumbnail_cache.h"

namespace vd {

const Provider<SessionDirtyMarker> sessionDirtyMarkerProvider([](Ref&) {
    // An empty function rather than a null one, so the marker can be called without a check.
    return SessionDirtyMarker([](const std::string&) {});
});

const Provider<LookThumbnailReleaser> lookThumbnailReleaserProvider([](Ref&) {
    return LookThumbnailReleaser(
        [](const std::string& sessionId) { AppIconLookThumbnailCache::instance().release(sessionId); });
});

}  // namespace vd
