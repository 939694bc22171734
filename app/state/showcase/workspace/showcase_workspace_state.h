// The editing state around the Showcase that is not part of the document: which session is shown,
// the playhead and playback, the timeline zoom and key selection, and the live values of a
// viewport gesture that has not been committed yet. Never saved.
#pragma once

#include "services/showcase/editing/showcase_key_clipboard.h"
#include "services/showcase/timeline/showcase_blur_key.h"
#include "services/showcase/timeline/showcase_free_key.h"
#include "services/showcase/timeline/showcase_lens_key.h"
#include "services/showcase/timeline/showcase_orbit_key.h"

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <variant>
#include <vector>

namespace vd {

// How the workspace was entered; the control bar is the only way in.
enum class ShowcaseDoor { controlBar };

// The camera of a running gesture: an orbit or a free camera key.
using ShowcasePendingCamera = std::variant<ShowcaseOrbitKey, ShowcaseFreeKey>;

size_t showcaseKeyRefHash(const ShowcaseKeyRef& ref);

// Selected keys in the order they were selected, each once.
using ShowcaseKeySelection = std::vector<ShowcaseKeyRef>;

struct ShowcaseWorkspaceState {
    static constexpr double kMinZoom = 0.25;
    static constexpr double kMaxZoom = 8.0;

    bool open = false;
    std::optional<std::string> sessionId{};
    std::optional<ShowcaseDoor> door{};
    int64_t playheadMs = 0;
    bool playing = false;
    bool loop = true;
    double zoom = 1.0;
    ShowcaseKeySelection selection{};
    std::optional<ShowcasePendingCamera> pendingCamera{};
    bool focusEditing = false;
    std::optional<ShowcaseLensKey> pendingLens{};
    std::optional<ShowcaseBlurKey> pendingBlur{};
    bool focusRulerHovered = false;

    // open, sessionId and door are carried over: only opening the workspace sets them.
    // clearPending drops all three pending values, whatever else is passed.
    ShowcaseWorkspaceState copyWith(std::optional<int64_t> playheadMs = std::nullopt,
                                    std::optional<bool> playing = std::nullopt, std::optional<bool> loop = std::nullopt,
                                    std::optional<double> zoom = std::nullopt,
                                    std::optional<ShowcaseKeySelection> selection = std::nullopt,
                                    std::optional<ShowcasePendingCamera> pendingCamera = std::nullopt,
                                    std::optional<bool> focusEditing = std::nullopt,
                                    std::optional<ShowcaseLensKey> pendingLens = std::nullopt,
                                    std::optional<ShowcaseBlurKey> pendingBlur = std::nullopt,
                                    std::optional<bool> focusRulerHovered = std::nullopt, bool clearPending = false,
                                    bool clearPendingLens = false, bool clearPendingBlur = false) const;

    bool hasPending() const { return pendingCamera || pendingLens || pendingBlur; }

    bool operator==(const ShowcaseWorkspaceState&) const = default;
    size_t hash() const;
};

// `tMs` on the frame grid of `fps`: the nearest frame, halves away from zero, in whole milliseconds.
int64_t showcaseSnapToFrame(double tMs, int fps);

}  // namespace vd
