// The replaceable functions behind the screen media controls: the three file choosers, the
// picture size read, the backdrop taken from a screen picture and the poster of a video; and the
// holder of the recently used media. Another host (or a test) puts its own functions in their place.
#pragma once

#include "framework/async/task.h"
#include "framework/providers/providers.h"
#include "core/fill/gradient_fill.h"
#include "services/showcase/media/showcase_recent_media.h"
#include "services/showcase/media/showcase_video_poster_cache.h"
#include "services/showcase/timeline/showcase_screen_source.h"

#include <QSize>

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace vd {

using ShowcaseScreenFilePick = std::function<Task<std::optional<std::string>>(std::optional<ShowcaseScreenKind>)>;
using ShowcaseOwnIconPick = std::function<Task<std::optional<std::string>>()>;
using ShowcaseDecoyIconsPick = std::function<Task<std::optional<std::vector<std::string>>>()>;
using ShowcaseImageSizeRead = std::function<Task<std::optional<QSize>>(std::string)>;
using ShowcaseScreenBackdropLoad = std::function<Task<std::optional<GradientFill>>(std::string)>;
using ShowcaseVideoPosterLoad = std::function<Task<ShowcaseVideoPoster>(std::string)>;

extern const Provider<ShowcaseScreenFilePick> showcaseScreenFilePickProvider;
extern const Provider<ShowcaseOwnIconPick> showcaseOwnIconPickProvider;
extern const Provider<ShowcaseDecoyIconsPick> showcaseDecoyIconsPickProvider;
extern const Provider<ShowcaseImageSizeRead> showcaseImageSizeReadProvider;
extern const Provider<ShowcaseScreenBackdropLoad> showcaseScreenBackdropLoadProvider;
// The first frame and length of a screen video, read by the host's video decoder (over
// `showcaseHostMessengerProvider`). Without a host messenger it answers the empty poster, and the
// wells show their missing face with the play badge.
extern const Provider<ShowcaseVideoPosterLoad> showcaseVideoPosterLoadProvider;
// A poster loader over a video decoder, with the 24 most recent posters kept.
ShowcaseVideoPosterLoad showcaseVideoPosterLoaderFor(NativeVideoDecoder decoder);

// The recent screen media and icons, newest first, at most 8 of each, kept in the data folder.
class ShowcaseRecentMediaHolder : public Notifier<ShowcaseRecentMedia> {
  public:
    ShowcaseRecentMedia build(Ref& ref) override;
    // An empty path is not added.
    void add(ShowcaseRecentKind kind, const std::string& path);

  private:
    std::shared_ptr<ShowcaseRecentMediaNotifier> _store;
};
extern const NotifierProvider<ShowcaseRecentMediaHolder> showcaseRecentMediaProvider;

// The picture and video extensions a screen file may have.
const std::set<std::string>& showcaseScreenVideoExtensions();

}  // namespace vd
