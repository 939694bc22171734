// The holder of the UI mode. It starts in design; start-up publishes the launch mode.
#pragma once

#include "framework/async/task.h"
#include "framework/providers/notifier.h"
#include "framework/providers/notifier_provider.h"
#include "state/preferences/ui_mode.h"

#include <string>
#include <string_view>

namespace vd {

class UiModeNotifier : public Notifier<UiMode> {
  public:
    static constexpr std::string_view modeKey = "tessaryn_ui_mode";
    static constexpr std::string_view provisionalKey = "tessaryn_ui_mode_provisional";

    UiMode build(Ref& ref) override;

    // The user's (or launch's) choice: a change is reported to analytics and published; the
    // mode is stored as confirmed either way.
    Task<void> set(UiMode mode, std::string source);
    // Stores the current mode as the launch default rather than a choice.
    Task<void> persistProvisional();
    // Start-up's resolved mode, before the first frame; stores nothing.
    void seed(UiMode mode) { setState(mode); }
};

extern const NotifierProvider<UiModeNotifier> uiModeProvider;

}  // namespace vd
