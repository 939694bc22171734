// The generate-preview session: only its generation, which each cancel or reset moves on so that
// late answers of an earlier preview are ignored.
#pragma once

#include "framework/providers/providers.h"

#include <cstdint>

namespace vd {

struct GeneratePreviewSessionState {
    int64_t generation = 0;
    bool operator==(const GeneratePreviewSessionState& other) const = default;
};

class GeneratePreviewSessionNotifier : public Notifier<GeneratePreviewSessionState> {
  public:
    GeneratePreviewSessionState build(Ref&) override { return {}; }
    GeneratePreviewSessionState resetSession() {
        setState({state().generation + 1});
        return state();
    }
    void cancel() { setState({state().generation + 1}); }
};

extern const NotifierProvider<GeneratePreviewSessionNotifier> generatePreviewSessionProvider;

}  // namespace vd
