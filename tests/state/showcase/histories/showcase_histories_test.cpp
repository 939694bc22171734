/*
 * Checks that showcase undo histories are kept per document session and stay apart from the
 * editor's own history. The fixture feeds a list of open session ids into the provider that the
 * histories follow, so closing a session here travels the same provider path as a change of that
 * list would. Commands run against a fake studio that records the timeline it is given, while a
 * counter stands in for the project's dirty marker. The tests then compare three views of one
 * action: the stacks of the history manager, the published undo state and the number of dirty
 * marks.
 */
#include "state/showcase/histories/showcase_histories.h"

#include "commands/showcase/app_icon_studio_edits.h"
#include "framework/providers/provider_container.h"
#include "state/showcase/histories/showcase_history_seams.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace vd {
namespace {

// Counts how often a step is released.
class CountedCommand : public Command {
  public:
    // The counter belongs to the test and is held by reference, so it can still be read after the
    // history has let go of the command.
    explicit CountedCommand(int& disposed) : _disposed(disposed) {}
    void execute(const CommandContext&) override {}
    void undo(const CommandContext&) override {}
    std::string label() const override { return "Counted"; }
    std::string analyticsName() const override { return "CountedCommand"; }
    int64_t retainedBytes() const override { return 1; }
    void dispose() override { ++_disposed; }

  private:
    int& _disposed;
};

class FakeStudio : public AppIconStudioEdits {
  public:
    // Holds the last timeline written by a command, which lets a test see both the result of an
    // edit and the result of its undo.
    std::optional<ShowcaseTimeline> showcase;
    void setShowcase(std::optional<ShowcaseTimeline> timeline) override { showcase = std::move(timeline); }
    void setBrief(const AppIconBrief&) override {}
};

// The session list as the test changes it.
class SessionIds : public Notifier<std::vector<std::string>> {
  public:
    std::vector<std::string> build(Ref&) override { return {}; }
    void set(std::vector<std::string> ids) { setState(std::move(ids)); }
};
// The provider is shared by the tests, but its state lives in each fixture's container, so a
// session opened in one test is not open in the next.
const NotifierProvider<SessionIds> sessionIds;

// Member order matters: the marker callback increments dirtyMarks, histories is read out of
// providers, and context points at studio. The callback also captures this, so a fixture has to
// stay at the address where it was built.
struct Fixture {
    int dirtyMarks = 0;
    ProviderContainer providers{{
        openDocumentSessionIdsProvider.overrideWith([](Ref& ref) { return ref.watch(sessionIds); }),
        projectDirtyMarkerProvider.overrideWith([this](Ref&) { return ProjectDirtyMarker([this] { ++dirtyMarks; }); }),
    }};
    ShowcaseHistories& histories = *providers.read(showcaseHistoriesProvider);
    FakeStudio studio;
    CommandContext context{.appIconStudio = &studio};

    const HistoryState& published() { return providers.read(showcaseHistoryStateProvider); }
    void openSessions(std::vector<std::string> ids) { providers.notifier(sessionIds).set(std::move(ids)); }
};

ShowcaseTimeline timelineLasting(int64_t durationMs) {
    ShowcaseTimeline timeline;
    timeline.settings.durationMs = durationMs;
    return timeline;
}

TEST(ShowcaseHistoriesTest, OneHistoryPerSessionUntilTheSessionCloses) {
    Fixture f;
    f.openSessions({"a", "b"});
    // Asking for a session's history creates it on first use and returns the same object
    // afterwards, which is why addresses are compared.
    HistoryManager& first = f.histories.forSession("a");
    EXPECT_EQ(&f.histories.forSession("a"), &first);
    EXPECT_NE(&f.histories.forSession("b"), &first);
    int disposed = 0;
    first.execute(std::make_shared<CountedCommand>(disposed), f.context);

    // The new list lacks "a", so its history is dropped and the reference in first must not be
    // used from here on.
    f.openSessions({"b"});
    EXPECT_FALSE(f.histories.contains("a"));
    EXPECT_TRUE(f.histories.contains("b"));
    // The id gets a new history. The test looks for an empty stack instead of a different address,
    // because a new object may be placed where the old one was.
    HistoryManager& again = f.histories.forSession("a");
    EXPECT_TRUE(again.undoStack().empty());
}

TEST(ShowcaseHistoriesTest, DroppingAHistoryReleasesEveryStepWithoutMarkingTheProject) {
    Fixture f;
    int disposed = 0;
    HistoryManager& history = f.histories.forSession("a");
    for (int i = 0; i < 3; ++i) history.execute(std::make_shared<CountedCommand>(disposed), f.context);
    history.undo(f.context);
    // Three executes and one undo each mark the project once, which makes 4. The undo also leaves
    // two steps to undo and one to redo, so both stacks have something to release.
    ASSERT_EQ(f.dirtyMarks, 4);
    ASSERT_TRUE(f.published().canUndo && f.published().canRedo);

    f.histories.retainOnly({});
    EXPECT_EQ(disposed, 3);  // two undo steps and one redo step, once each
    EXPECT_EQ(f.dirtyMarks, 4);
    EXPECT_EQ(f.published(), HistoryState{});
}

TEST(ShowcaseHistoriesTest, RetainingEverySessionChangesAndPublishesNothing) {
    Fixture f;
    int disposed = 0;
    f.histories.forSession("a").execute(std::make_shared<CountedCommand>(disposed), f.context);
    f.histories.forSession("b");
    int heard = 0;
    auto subscription = f.providers.listen(showcaseHistoryStateProvider, [&](const HistoryState&) { ++heard; });
    // The order differs from the order of creation and "c" has no history. The size staying at 2
    // shows that retaining an unknown id does not create one.
    f.histories.retainOnly({"b", "a", "c"});
    EXPECT_EQ(heard, 0);
    EXPECT_EQ(f.histories.size(), 2u);
    EXPECT_EQ(disposed, 0);
    EXPECT_TRUE(f.published().canUndo);
}

TEST(ShowcaseHistoriesTest, ShowcaseUndoNeverReachesTheEditorHistory) {
    Fixture f;
    // The editor manager publishes through its own notifier, so any leak between the two histories
    // would show up in historyStateProvider.
    HistoryManager editor(f.providers.notifier(historyStateProvider));
    int editorDisposed = 0;
    editor.execute(std::make_shared<CountedCommand>(editorDisposed), f.context);
    // Taken as a copy, since a reference into the provider would follow later changes and the
    // comparison at the end would prove nothing.
    const HistoryState editorState = f.providers.read(historyStateProvider);

    const ShowcaseTimeline before = timelineLasting(6000), after = timelineLasting(8000);
    f.studio.showcase = before;
    HistoryManager& showcaseA = f.histories.forSession("a");
    ASSERT_TRUE(commitShowcaseEdit(showcaseA, f.context, f.studio.showcase, after, "Set duration"));
    EXPECT_EQ(f.studio.showcase, after);
    EXPECT_TRUE(f.published().canUndo);
    EXPECT_TRUE(f.histories.forSession("b").undoStack().empty());

    // Undo puts the 6000 ms timeline back through the studio in the context, and the step moves to
    // the redo side, hence the redo count of 1.
    showcaseA.undo(f.context);
    EXPECT_EQ(f.studio.showcase, before);
    EXPECT_EQ(editor.undoStack().size(), 1u);
    EXPECT_EQ(f.providers.read(historyStateProvider), editorState);
    EXPECT_EQ(f.published().redoCount, 1);
}

TEST(ShowcaseHistoriesTest, AnEditThatChangesNothingAddsNoStep) {
    Fixture f;
    HistoryManager& history = f.histories.forSession("a");
    const ShowcaseTimeline timeline = timelineLasting(6000);
    EXPECT_FALSE(commitShowcaseEdit(history, f.context, timeline, timeline, "Nothing"));
    // With no timeline to start from there is nothing an undo could restore, so the edit is
    // refused just like one whose two sides are equal.
    EXPECT_FALSE(commitShowcaseEdit(history, f.context, std::nullopt, timeline, "No Showcase"));
    EXPECT_TRUE(history.undoStack().empty());
    EXPECT_EQ(f.dirtyMarks, 0);
}

}  // namespace
}  // namespace vd
