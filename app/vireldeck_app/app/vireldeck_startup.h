// Start-up of the application logic inside the executable's window, in a fixed order: stored
// preferences and language, the provider container and its hooks, the update service, the
// window's saved state and minimum size, then the root screen.
#pragma once

#include "state/preferences/presentation_launch.h"
#include "ui/window/window_state_service.h"

#include <memory>

class QWidget;

namespace vd {

class PreferenceStore;
class ProviderContainer;
class VireldeckHome;
class VireldeckProjectPort;
class WindowManager;

struct VireldeckLaunch {
    SavedWindowState savedWindow;
    PresentationAtLaunch presentation;
};

// Steps on the window before it is shown: the saved state is read, compact mode decided, and
// the window prepared (full screen left unless saved, restored from minimised, minimum size,
// title). The UI-mode choice is written back as launchPresentation documents.
VireldeckLaunch prepareWindow(ProviderContainer& container, PreferenceStore& preferences, WindowManager& window,
                              WindowStateService& state);

// Maximises for a saved maximised or full-screen state, shows and focuses, enters full screen
// when saved, then tracks every later change.
void showAndTrack(WindowManager& window, WindowStateService& state, const SavedWindowState& saved);

}  // namespace vd
