// Copied keys of a Showcase, on any mix of tracks, pasted again at another time of the same or
// another Showcase with their spacing, values and easings. Holds model values, not text.
#pragma once

#include "framework/providers/notifier.h"
#include "framework/providers/notifier_provider.h"
#include "services/showcase/editing/showcase_track_id.h"
#include "services/showcase/timeline/showcase_timeline.h"

#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace vd {

struct ShowcaseCopiedKey {
    ShowcaseTrackId track = ShowcaseTrackId::camera;
    int64_t offsetMs = 0;  // from the earliest copied key, never negative
    ShowcaseKeyValue value{};
    ShowcaseEasing easing{};

    bool operator==(const ShowcaseCopiedKey&) const = default;
};

struct ShowcaseKeyRef {
    ShowcaseTrackId track = ShowcaseTrackId::camera;
    int64_t tMs = 0;

    bool operator==(const ShowcaseKeyRef&) const = default;
};

struct ShowcasePasteResult {
    std::vector<ShowcaseKeyRef> pasted{};  // in the order of the copied keys
    int leftOut = 0;
    ShowcaseTimeline timeline{};
};

// The keys the refs name (repeats once), sorted by their offset from the earliest.
std::vector<ShowcaseCopiedKey> showcaseCopyKeys(const ShowcaseTimeline& timeline,
                                                const std::vector<ShowcaseKeyRef>& refs);

// Pastes so that the earliest key lands at `atMs`; keys outside the length, and camera keys of the
// other camera mode, are left out and counted.
ShowcasePasteResult showcasePasteKeys(const ShowcaseTimeline& timeline, const std::vector<ShowcaseCopiedKey>& keys,
                                      int64_t atMs);

// The notice a paste shows: a warning when nothing fitted, information when some were left out,
// none when everything was pasted.
std::optional<std::string> showcasePasteNotice(const ShowcasePasteResult& result);

using ShowcaseCopiedKeys = std::shared_ptr<const std::vector<ShowcaseCopiedKey>>;

// The application's key clipboard: empty at start, replaced whole by each copy.
class ShowcaseKeyClipboardNotifier : public Notifier<ShowcaseCopiedKeys> {
  public:
    ShowcaseCopiedKeys build(Ref&) override { return std::make_shared<const std::vector<ShowcaseCopiedKey>>(); }
    ShowcaseCopiedKeys copy(std::vector<ShowcaseCopiedKey> keys) {
        auto stored = std::make_shared<const std::vector<ShowcaseCopiedKey>>(std::move(keys));
        setState(stored);
        return stored;
    }
};

extern const NotifierProvider<ShowcaseKeyClipboardNotifier> showcaseKeyClipboardProvider;

}  // namespace vd
