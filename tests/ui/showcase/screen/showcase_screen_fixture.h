// A Showcase screen under an edit scope on an open workspace, with the renderer reported
// unavailable so no 3D engine starts: the keys, the playback and the shell do not depend on it.
#pragma once

#include "framework/providers/provider_container.h"
#include "state/showcase/edit_scope/appicon_studio_controller_edits.h"
#include "state/showcase/edit_scope/showcase_availability.h"
#include "state/showcase/edit_scope/showcase_edit_scope.h"
#include "state/showcase/histories/showcase_histories.h"
#include "state/showcase/workspace/showcase_workspace_notifier.h"
#include "state/studio/appicon_studio_controller.h"
#include "ui/showcase/screen/showcase_screen.h"

#include <QLineEdit>
#include <QVBoxLayout>
#include <QWidget>

namespace vd::test {

// Sets only the length and the frame rate and leaves the rest at its defaults. The fixture's 6000
// ms at 30 fps make 180 frames.
inline ShowcaseTimeline screenTimeline(int64_t durationMs, int fps) {
    ShowcaseTimeline t;
    t.settings.durationMs = durationMs;
    t.settings.fps = fps;
    return t;
}

// The members build on one another from top to bottom, and `host` with its widgets is destroyed
// before the history, edits and providers they use. The host is sized but not shown, so a test
// that needs real focus has to show it first.
struct ScreenFixture {
    ProviderContainer providers{{showcaseAvailabilityProvider.overrideWithValue(
        AsyncValue<ShowcaseRendererAvailability>::data(ShowcaseUnavailable{ShowcaseUnavailableReason::gpu}))}};
    AppIconStudioController& studio = providers.notifier(appIconStudioProvider);
    AppIconStudioControllerEdits edits{studio};
    HistoryManager history{providers.notifier(showcaseHistoryStateProvider)};
    QWidget host;
    QLineEdit* field = nullptr;
    ShowcaseScreen* screen = nullptr;

    explicit ScreenFixture(ShowcaseTimeline showcase = screenTimeline(6000, 30)) {
        studio.setShowcase(showcase);
        providers.notifier(showcaseWorkspaceProvider).open("s");
        new ShowcaseEditScope(history, CommandContext{.appIconStudio = &edits}, &host);
        field = new QLineEdit();
        screen = new ShowcaseScreen(providers, field);
        auto* layout = new QVBoxLayout(&host);
        layout->addWidget(screen);
        host.resize(1200, 800);
    }
    // Hands the key straight to the screen's bindings instead of sending a Qt event, so neither
    // focus nor a visible window is needed. The result is what the bindings report for that key.
    bool key(int key, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
        return screen->keyBindings()->handleKey(key, modifiers);
    }
    // Read from the provider on each call, so it is current after a key or a playback step.
    int64_t playhead() { return providers.read(showcaseWorkspaceProvider).playheadMs; }
    bool playing() { return providers.read(showcaseWorkspaceProvider).playing; }
    // Needs a Showcase in the studio, which the constructor puts there; after one is removed this
    // must not be called.
    const ShowcaseTimeline& showcase() { return *providers.read(appIconStudioProvider).showcase; }
};

}  // namespace vd::test
