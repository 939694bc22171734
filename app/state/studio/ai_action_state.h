// The AI action state of the active page, saved with a page when it is left and restored when it
// is entered, and the leases that tell a running action whether it still owns that state.
#pragma once

#include "framework/providers/providers.h"

#include <cstdint>
#include <memory>
#include <optional>

namespace vd {

struct AiActionState {
    bool running = false;
    bool cancelling = false;
    bool failed = false;

    bool operator==(const AiActionState& other) const = default;
    static AiActionState idle() { return {}; }
};

struct AiActionLease {
    int64_t generation = 0;
    std::weak_ptr<const void> holder;  // the holder that gave the lease
};

class AiActionNotifier : public Notifier<AiActionState> {
  public:
    AiActionState build(Ref&) override { return AiActionState::idle(); }

    // Publishes `value` under a new generation, unless a lease of the current generation is held:
    // the running action then keeps its state.
    void restore(const AiActionState& value);
    // What a page keeps when it is left: the idle value while an action of this generation runs
    // (a running action is not stored with the page), else the current value.
    AiActionState pageSnapshot() const;
    // The lease still belongs to this holder and to the current generation.
    bool isCurrent(const AiActionLease& lease) const;

    // The lease of an action that starts now, and its end.
    AiActionLease takeLease();
    void releaseLease();
    int64_t generation() const { return _generation; }

  private:
    bool holdsCurrentLease() const { return _lease && *_lease == _generation; }

    int64_t _generation = 0;
    std::optional<int64_t> _lease;
    std::shared_ptr<const int> _identity = std::make_shared<const int>(0);
};

extern const NotifierProvider<AiActionNotifier> aiActionStateProvider;

}  // namespace vd
