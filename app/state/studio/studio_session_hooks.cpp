#include "state/studio/studio_session_hooks.h"

namespace vd {

const Provider<SessionDirtyMarker> sessionDirtyMarkerProvider([](Ref&) {
    return SessionDirtyMarker([](const std::string&) {});
});

const Provider<LookThumbnailReleaser> lookThumbnailReleaserProvider([](Ref&) {
    return LookThumbnailReleaser([](const std::string&) {});
});

}  // namespace vd
