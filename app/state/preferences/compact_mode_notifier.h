// The holder of the compact-layout preference and the launch decision.
#pragma once

#include "framework/providers/notifier.h"
#include "framework/providers/notifier_provider.h"
#include "framework/providers/provider.h"
#include "state/preferences/compact_mode.h"

#include <functional>
#include <string_view>

namespace vd {

// What changes with the layout: the panel holders close their flyout when the window leaves
// the compact layout and drop the seam hover when it enters it. They fill this in; until then
// nothing else follows a layout change.
struct CompactLayoutHooks {
    std::function<void()> enteredCompact;
    std::function<void()> leftCompact;
};

extern const Provider<CompactLayoutHooks> compactLayoutHooksProvider;

class CompactModeNotifier : public Notifier<CompactModeState> {
  public:
    static constexpr std::string_view preferenceKey = "tessaryn_compact_mode";

    // The stored preference with no launch decision; a seeded state wins over it.
    CompactModeState build(Ref& ref) override;

    // Start-up's preference and launch decision, published at once.
    void seed(CompactModePreference preference, bool autoCompact);
    // A new preference; when the effective layout changes, the layout hooks run.
    void applyPreference(CompactModePreference preference);

    bool seeded() const { return _seeded; }

  private:
    bool _seeded = false;
};

extern const NotifierProvider<CompactModeNotifier> compactModeProvider;

// Whether the window shows the compact layout now.
extern const Provider<bool> compactLayoutProvider;

}  // namespace vd
