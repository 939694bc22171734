// What the AI holders ask of neighbours that live elsewhere: the document sessions mark a session
// dirty, the look-thumbnail cache forgets a document's thumbnails. By default the dirty marker does
// nothing and the releaser empties the shared look-thumbnail cache of the session; the application
// or a test may override either.
#pragma once

#include "framework/providers/providers.h"

#include <functional>
#include <string>

namespace vd {

using SessionDirtyMarker = std::function<void(const std::string& sessionId)>;
using LookThumbnailReleaser = std::function<void(const std::string& sessionId)>;

extern const Provider<SessionDirtyMarker> sessionDirtyMarkerProvider;
extern const Provider<LookThumbnailReleaser> lookThumbnailReleaserProvider;

}  // namespace vd
