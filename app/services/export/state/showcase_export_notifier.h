// The one Showcase export that may run at a time: where it stands, its counts, and the cancel
// token its runner reads between frames. Late calls after end() change nothing.
#pragma once

#include "framework/providers/notifier.h"
#include "framework/providers/notifier_provider.h"
#include "services/export/state/showcase_export_kinds.h"
#include "services/video/video_export_cancel_token.h"

#include <optional>

namespace vd {

struct ShowcaseExportState {
    ShowcaseExportPhase phase = ShowcaseExportPhase::idle;
    ShowcaseExportKind kind = ShowcaseExportKind::video;
    int done = 0;
    int total = 0;
    bool cancelling = false;

    ShowcaseExportState copyWith(std::optional<ShowcaseExportPhase> phase = std::nullopt,
                                 std::optional<int> done = std::nullopt, std::optional<int> total = std::nullopt,
                                 std::optional<bool> cancelling = std::nullopt) const;

    bool operator==(const ShowcaseExportState&) const = default;
};

class ShowcaseExportNotifier : public Notifier<ShowcaseExportState> {
  public:
    ShowcaseExportState build(Ref&) override { return {}; }

    // A fresh token when idle; none (and no change) while an export runs.
    VideoExportCancelTokenPtr begin(ShowcaseExportKind kind, int total);
    void progress(int done, int total);
    void finishing();
    void cancel();
    void end();

    const VideoExportCancelTokenPtr& token() const { return _token; }

  private:
    VideoExportCancelTokenPtr _token;
};

extern const NotifierProvider<ShowcaseExportNotifier> showcaseExportProvider;

}  // namespace vd
