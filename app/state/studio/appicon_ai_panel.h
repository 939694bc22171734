// The AI panel's shared state: whether it is open and which tab it shows, and closing it.
#pragma once

#include "framework/providers/providers.h"

#include <functional>
#include <optional>
#include <string>

namespace vd {

enum class AppIconAiTab { create, looks, history };

class AppIconAiPanelOpenNotifier : public Notifier<bool> {
  public:
    bool build(Ref&) override { return false; }
    void set(bool open) { setState(open); }
};

class AppIconAiShownTabNotifier : public Notifier<std::optional<AppIconAiTab>> {
  public:
    std::optional<AppIconAiTab> build(Ref&) override { return std::nullopt; }
    void set(std::optional<AppIconAiTab> tab) { setState(tab); }
};

// Whether the AI panel is open; false at start.
extern const NotifierProvider<AppIconAiPanelOpenNotifier> appIconAiPanelOpenProvider;
// The tab the AI panel shows, none at start.
extern const NotifierProvider<AppIconAiShownTabNotifier> appIconAiShownTabProvider;

// Closes a floating panel by its identifier; the shell overrides it, by default it does nothing.
using FloatingPanelCloser = std::function<void(const std::string& panelId)>;
extern const Provider<FloatingPanelCloser> floatingPanelCloserProvider;

inline constexpr const char* kAppIconAiPanelId = "appicon-ai";

struct AppIconAiPanel {
    // Closes the floating panel "appicon-ai" and clears the open flag.
    static void close(ProviderContainer& container);
};

// False while the shown tab is `create`, true otherwise (also before any tab was shown).
bool appIconLooksTabShown(ProviderContainer& container);

}  // namespace vd
