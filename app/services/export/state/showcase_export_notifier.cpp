#include "services/export/state/showcase_export_notifier.h"

namespace vd {

const NotifierProvider<ShowcaseExportNotifier> showcaseExportProvider;

ShowcaseExportState ShowcaseExportState::copyWith(std::optional<ShowcaseExportPhase> newPhase,
                                                  std::optional<int> newDone, std::optional<int> newTotal,
                                                  std::optional<bool> newCancelling) const {
    ShowcaseExportState copy = *this;
    if (newPhase) copy.phase = *newPhase;
    if (newDone) copy.done = *newDone;
    if (newTotal) copy.total = *newTotal;
    if (newCancelling) copy.cancelling = *newCancelling;
    return copy;
}

VideoExportCancelTokenPtr ShowcaseExportNotifier::begin(ShowcaseExportKind kind, int total) {
    if (state().phase != ShowcaseExportPhase::idle) return nullptr;
    _token = std::make_shared<VideoExportCancelToken>();
    setState(ShowcaseExportState{ShowcaseExportPhase::rendering, kind, 0, total, false});
    return _token;
}

void ShowcaseExportNotifier::progress(int done, int total) {
    if (state().phase == ShowcaseExportPhase::idle) return;
    setState(state().copyWith(std::nullopt, done, total));
}

void ShowcaseExportNotifier::finishing() {
    if (state().phase == ShowcaseExportPhase::idle) return;
    setState(state().copyWith(ShowcaseExportPhase::finishing));
}

void ShowcaseExportNotifier::cancel() {
    if (state().phase == ShowcaseExportPhase::idle || state().cancelling) return;
    if (_token) _token->cancel();
    setState(state().copyWith(std::nullopt, std::nullopt, std::nullopt, true));
}

void ShowcaseExportNotifier::end() {
    _token.reset();
    setState(ShowcaseExportState{});
}

}  // namespace vd
