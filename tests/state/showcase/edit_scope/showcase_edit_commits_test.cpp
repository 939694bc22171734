/*
 * Commits edits to the showcase timeline and the app brief from inside a screen and checks what
 * reaches the undo history. A commit starts from a QObject below the screen, finds the edit scope
 * above it, and applies an update function to the studio's current value. Commits, undo and redo
 * all act on one studio controller through a shared edits adapter, so its state shows the result
 * of each. A commit returns false and leaves the history alone when nothing can change.
 */
#include "state/showcase/edit_scope/showcase_edit_commits.h"
#include "state/showcase/edit_scope/appicon_studio_controller_edits.h"
#include "state/showcase/edit_scope/showcase_edit_scope.h"

#include "framework/providers/provider_container.h"
#include "state/showcase/histories/showcase_histories.h"
#include "state/studio/appicon_studio_controller.h"

#include <gtest/gtest.h>

#include <QObject>

#include <memory>

namespace vd {
namespace {

ShowcaseTimeline timelineLasting(int64_t durationMs) {
    ShowcaseTimeline timeline;
    timeline.settings.durationMs = durationMs;
    return timeline;
}

// The update copies its input and replaces the duration alone, so applying it to a timeline that
// already has that duration gives an equal one. The repeated commit below relies on this.
ShowcaseTimelineUpdate lastFor(int64_t durationMs) {
    return [durationMs](const ShowcaseTimeline& t) {
        ShowcaseTimeline next = t;
        next.settings.durationMs = durationMs;
        return next;
    };
}

// Member order matters: studio, edits and history are built from providers. The screen is declared
// after them, so it is destroyed first, together with its child objects.
struct Fixture {
    ProviderContainer providers;
    AppIconStudioController& studio = providers.notifier(appIconStudioProvider);
    AppIconStudioControllerEdits edits{studio};
    HistoryManager history{providers.notifier(showcaseHistoryStateProvider)};
    QObject screen;
    QObject* inner = new QObject(new QObject(&screen));  // a control two levels below the screen
    ShowcaseEditScope* scope = new ShowcaseEditScope(history, CommandContext{.appIconStudio = &edits}, &screen);

    // Sets the timeline straight on the controller, past the history, so the undo stack starts
    // empty.
    Fixture() { studio.setShowcase(timelineLasting(6000)); }
    int64_t duration() { return providers.read(appIconStudioProvider).showcase->settings.durationMs; }
};

TEST(ShowcaseEditCommitsTest, OneStepPerChangeAndUndoRedoRestoreExactValues) {
    Fixture f;
    EXPECT_TRUE(commitShowcaseEdit(f.providers, f.inner, lastFor(8000), "Duration"));
    // The same value again records nothing.
    EXPECT_FALSE(commitShowcaseEdit(f.providers, f.inner, lastFor(8000), "Duration"));
    ASSERT_EQ(f.history.undoStack().size(), 1u);
    EXPECT_EQ(f.history.undoStack().back().command->label(), "Duration");
    EXPECT_EQ(f.duration(), 8000);

    f.history.undo(CommandContext{.appIconStudio = &f.edits});
    EXPECT_EQ(f.providers.read(appIconStudioProvider).showcase, timelineLasting(6000));
    f.history.redo(CommandContext{.appIconStudio = &f.edits});
    EXPECT_EQ(f.duration(), 8000);
}

TEST(ShowcaseEditCommitsTest, NoScopeOrNoShowcaseChangesNothingAndSkipsTheUpdate) {
    Fixture f;
    QObject outside;  // placed above or beside the screen
    // Counts runs of the update; zero at the end shows that both commits were refused before
    // calling it.
    int calls = 0;
    auto counting = [&calls](const ShowcaseTimeline& t) {
        ++calls;
        ShowcaseTimeline next = t;
        next.settings.durationMs = 1000;
        return next;
    };
    EXPECT_FALSE(commitShowcaseEdit(f.providers, &outside, counting, "X"));
    f.studio.setShowcase(std::nullopt);
    EXPECT_FALSE(commitShowcaseEdit(f.providers, f.inner, counting, "X"));
    EXPECT_EQ(calls, 0);
    EXPECT_TRUE(f.history.undoStack().empty());
}

TEST(ShowcaseEditCommitsTest, APanelScopeWithTheSameHistoryLandsInTheScreensHistory) {
    Fixture f;
    QObject panel;  // shown in the root overlay, outside the screen's tree
    ShowcaseEditScope* found = ShowcaseEditScope::maybeOf(f.inner);
    ASSERT_EQ(found, f.scope);
    // The panel's scope borrows the history and context of the screen's scope, so one undo stack
    // serves both trees.
    new ShowcaseEditScope(found->history(), found->context(), &panel);
    EXPECT_TRUE(commitShowcaseEdit(f.providers, &panel, lastFor(9000), "Backdrop"));
    EXPECT_EQ(f.history.undoStack().size(), 1u);
}

TEST(ShowcaseEditCommitsTest, BriefEditsAreStepsOfTheShowcaseHistory) {
    Fixture f;
    auto rename = [](std::string name) {
        return [name](const AppIconBrief& b) { return b.copyWith(std::nullopt, std::nullopt, name); };
    };
    EXPECT_TRUE(commitShowcaseBriefEdit(f.providers, f.inner, rename("Acme"), "App name"));
    EXPECT_FALSE(commitShowcaseBriefEdit(f.providers, f.inner, rename("Acme"), "App name"));
    EXPECT_EQ(f.providers.read(appIconStudioProvider).brief.name(), "Acme");
    ASSERT_EQ(f.history.undoStack().size(), 1u);
    f.history.undo(CommandContext{.appIconStudio = &f.edits});
    EXPECT_EQ(f.providers.read(appIconStudioProvider).brief.name(), "");
}

}  // namespace
}  // namespace vd
