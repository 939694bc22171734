// The AI edit session of the active document.
#pragma once

#include "framework/providers/providers.h"

#include <optional>
#include <string>

namespace vd {

// The default-constructed value is the idle state: inactive and without a layer.
struct AiEditSessionState {
    bool active = false;
    std::optional<std::string> layerId{};
    bool operator==(const AiEditSessionState& other) const = default;
    static AiEditSessionState idle() { return {}; }
};

class AiEditSessionNotifier : public Notifier<AiEditSessionState> {
  public:
    AiEditSessionState build(Ref&) override { return AiEditSessionState::idle(); }
    // Replaces the whole state, so the layer identifier goes together with the active flag;
    // discard has exactly the same effect.
    void resetSession() { setState(AiEditSessionState::idle()); }
    void discard() { setState(AiEditSessionState::idle()); }
};

extern const NotifierProvider<AiEditSessionNotifier> aiEditSessionProvider;

}  // namespace vd
