// What the AI holders ask of neighbours that live elsewhere: the document sessions mark a session
// dirty, the look-thumbnail cache forgets a document's thumbnails. The application overrides these
// providers with the real calls; by default they do nothing.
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
