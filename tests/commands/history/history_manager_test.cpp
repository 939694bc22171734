/*
 * Runs HistoryManager against fake commands that log their calls and disposals, and checks what
 * becomes of a step when it is refused, dropped, undone or throws. The fixture's hooks read the
 * current page and the page locks from plain members when called, so a test changes the manager's
 * surroundings by assigning to them. Results are read back from the state published through the
 * container and from the shared ledger. The last test runs two managers on separate state
 * providers.
 */
#include "commands/history/history_manager.h"
#include "commands/showcase/app_icon_studio_edits.h"
#include "commands/showcase/set_showcase_timeline_command.h"
#include "state/documents/document/editor_document_notifier.h"

#include <gtest/gtest.h>

#include <map>
#include <stdexcept>

namespace vd {
namespace {

// Counts disposals per label so that "exactly once" is checked, not just "at least once".
struct Ledger {
    std::map<std::string, int> disposed;
    std::vector<std::string> calls;
};

class FakeCommand : public Command {
  public:
    FakeCommand(Ledger& ledger, std::string label, int64_t bytes = 1)
        : _ledger(ledger), _label(std::move(label)), _bytes(bytes) {}
    void execute(const CommandContext&) override {
        _ledger.calls.push_back("do " + _label);
        if (throwOnExecute) throw std::runtime_error("execute failed");
    }
    void undo(const CommandContext&) override {
        _ledger.calls.push_back("undo " + _label);
        if (throwOnUndo) throw std::runtime_error("undo failed");
    }
    std::string label() const override { return _label; }
    std::string analyticsName() const override { return "FakeCommand"; }
    int64_t retainedBytes() const override { return _bytes; }
    void dispose() override { ++_ledger.disposed[_label]; }

    bool throwOnExecute = false;
    bool throwOnUndo = false;

  private:
    Ledger& _ledger;
    std::string _label;
    int64_t _bytes;
};

class HistoryTest : public ::testing::Test {
  protected:
    HistoryTest() : history(container.notifier(historyStateProvider)) {
        history.hooks.currentTag = [this] { return page; };
        // A step without a page counts as unlocked. For a page not in the map, operator[] adds a
        // value-initialised lock, and the tests count on that one letting edits through.
        history.hooks.pageLockFor = [this](const std::optional<std::string>& tag) {
            return tag ? locks[*tag] : PageLock::none;
        };
        history.hooks.onRefused = [this](const std::string& message) { refusals.push_back(message); };
        history.hooks.focusPage = [this](const std::string& id) {
            ledger.calls.push_back("focus " + id);
            page = id;
        };
    }
    // The refusal source is set through a free function and not on the manager, so it would carry
    // over into the next test.
    ~HistoryTest() override { setDesignRunRefusalSource(nullptr); }

    std::shared_ptr<FakeCommand> run(const std::string& label, int64_t bytes = 1) {
        auto command = std::make_shared<FakeCommand>(ledger, label, bytes);
        history.execute(command, context);
        return command;
    }
    const HistoryState& state() { return container.read(historyStateProvider); }

    ProviderContainer container;
    HistoryManager history;
    CommandContext context;
    Ledger ledger;
    std::optional<std::string> page = "A";
    std::map<std::string, PageLock> locks;
    std::vector<std::string> refusals;
};

TEST_F(HistoryTest, TheStepAfterTwoHundredOnOnePageDropsThatPagesOldest) {
    page = "B";
    run("b0");
    page = "A";
    // A takes 201 steps, a0 to a200, against a limit of 200 per page, so a0 goes although b0 is
    // older.
    for (int i = 0; i < 201; ++i) run("a" + std::to_string(i));
    EXPECT_EQ(ledger.disposed["a0"], 1);
    EXPECT_EQ(ledger.disposed.count("b0"), 0u);
    EXPECT_EQ(state().undoCount, 201);  // 200 of A and the one of B
    EXPECT_EQ(state().labels.front(), "b0");
    EXPECT_EQ(state().labels[1], "a1");
    EXPECT_TRUE(state().historyTrimmed);

    // Page B lost nothing: its state shows no trimming once it is current.
    page = "B";
    // Assigning page publishes nothing by itself. Importing the manager's own stacks makes it work
    // out the state again, now for page B.
    history.importStacks(history.exportStacks());
    EXPECT_FALSE(state().historyTrimmed);
}

TEST_F(HistoryTest, LockedPagesRefuseEditsButNotUndo) {
    run("first");
    const struct {
        PageLock lock;
        const char* message;
    } cases[] = {{PageLock::all, "Page is locked - unlock it to edit"},
                 {PageLock::content, "Only images can be replaced on this page"}};
    for (const auto& c : cases) {
        locks["A"] = c.lock;
        refusals.clear();
        run("refused");
        EXPECT_EQ(refusals, std::vector<std::string>{c.message});
        EXPECT_EQ(state().labels, std::vector<std::string>{"first"});
    }
    // One refused command per lock: a command that never got onto a stack is disposed of by
    // execute itself.
    EXPECT_EQ(ledger.disposed["refused"], 2);
    // The content lock is still in place after the loop, so this undo and the redo below run on a
    // locked page.
    history.undo(context);
    EXPECT_EQ(state().redoCount, 1);
    history.redo(context);
    EXPECT_EQ(state().undoCount, 1);
}

TEST_F(HistoryTest, DesignRunRefusesSilentlyOnUndoAndDisposesOnExecute) {
    run("kept");
    setDesignRunRefusalSource(
        [] { return std::optional<std::string>("AI is designing this page - wait or press Cancel."); });
    run("refused");
    history.undo(context);
    EXPECT_EQ(ledger.disposed["refused"], 1);
    // One message from the refused execute and one from the refused undo.
    EXPECT_EQ(refusals.size(), 2u);
    EXPECT_EQ(state().undoCount, 1);
    EXPECT_EQ(ledger.calls, std::vector<std::string>{"do kept"});
}

TEST_F(HistoryTest, NewStepDiscardsRedoAndUndoFocusesTheStepsPage) {
    run("a1");
    page = "B";
    run("b1");
    run("b2");
    history.undo(context);
    history.undo(context);
    // Labels run over both stacks, done steps first and then the undone ones, and position counts
    // the done ones: after two undos just a1 is done.
    EXPECT_EQ(state().labels, (std::vector<std::string>{"a1", "b1", "b2"}));
    EXPECT_EQ(state().position, 1);
    page = "A";
    history.undo(context);  // a1 was made on A: no focus needed
    history.redo(context);
    page = "C";
    history.redo(context);  // b1 belongs to B: focus first
    EXPECT_EQ(ledger.calls.back(), "do b1");
    EXPECT_EQ(ledger.calls[ledger.calls.size() - 2], "focus B");
    // The redo of b1 moved the page from C to B, so b3 is recorded for B. It also clears the redo
    // stack, which still held b2.
    run("b3");
    EXPECT_EQ(ledger.disposed["b2"], 1);
    EXPECT_FALSE(state().canRedo);
    EXPECT_EQ(state().pageIds, (std::vector<std::optional<std::string>>{"A", "B", "B"}));
}

TEST_F(HistoryTest, UndoOnAnEmptyStackOnlyCallsTheHook) {
    int before = 0, changed = 0;
    history.hooks.beforeUndoRedo = [&] { ++before; };
    history.hooks.onChanged = [&] { ++changed; };
    history.undo(context);
    // beforeUndoRedo runs even with nothing to undo, so it can't be taken as a sign that a step
    // follows; onChanged stays quiet.
    EXPECT_EQ(before, 1);
    EXPECT_EQ(changed, 0);
}

TEST_F(HistoryTest, MemoryBudgetEvictsOldestUndoStepsThenRedoFurthestFirst) {
    // Six steps of 0.3 budget each: 1.8 budgets held.
    const int64_t bytes = HistoryManager::kMaxRetainedBytes * 3 / 10;
    auto make = [&](const std::string& label, const std::string& pageId) {
        return HistoryEntry{std::make_shared<FakeCommand>(ledger, label, bytes), pageId};
    };
    HistoryStacks stacks;
    stacks.undo = {make("A1", "A"), make("B1", "B"), make("A2", "A"), make("B2", "B")};
    stacks.redo = {make("R2", "C"), make("R1", "C")};  // R1 is the next to redo
    page = "C";
    history.importStacks(stacks);
    // The redo moves R1 onto the undo stack. In budgets, dropping A1 leaves 1.5, B1 1.2 and R2
    // 0.9, which fits.
    history.redo(context);
    // A1 then B1 go; A2, B2 and R1 are each the newest of their page and stay even above the
    // budget, so the furthest redo step goes last.
    EXPECT_EQ(ledger.disposed["A1"], 1);
    EXPECT_EQ(ledger.disposed["B1"], 1);
    EXPECT_EQ(ledger.disposed["R2"], 1);
    EXPECT_EQ(ledger.disposed.count("A2") + ledger.disposed.count("B2") + ledger.disposed.count("R1"), 0u);
    EXPECT_EQ(state().labels, (std::vector<std::string>{"A2", "B2", "R1"}));
    // R2 was a step of C too, but losing a redo step does not count as trimming.
    EXPECT_FALSE(state().historyTrimmed);  // page C lost nothing
    page = "A";
    // Page A lost A1, and the record of that outlives the export and import.
    history.importStacks(history.exportStacks());
    EXPECT_TRUE(state().historyTrimmed);
}

TEST_F(HistoryTest, AFailingUndoLeavesTheHistoryConsistent) {
    run("ok");
    auto failing = run("bad");
    failing->throwOnUndo = true;
    EXPECT_THROW(history.undo(context), std::runtime_error);
    // A step whose undo threw goes to neither stack: it is disposed of, and the exception still
    // reaches the caller.
    EXPECT_EQ(ledger.disposed["bad"], 1);
    EXPECT_EQ(state().labels, std::vector<std::string>{"ok"});
    EXPECT_FALSE(state().canRedo);

    // Built by hand because run() executes at once, before the flag could be set.
    auto refusedToRun = std::make_shared<FakeCommand>(ledger, "throws");
    refusedToRun->throwOnExecute = true;
    EXPECT_THROW(history.execute(refusedToRun, context), std::runtime_error);
    EXPECT_EQ(ledger.disposed["throws"], 1);
    EXPECT_EQ(state().undoCount, 1);
}

TEST_F(HistoryTest, CanvasSizeHookFollowsTheDocument) {
    auto& document = container.notifier(editorDocumentProvider);
    context.document = &document;
    int sizeChanges = 0;
    history.hooks.onCanvasSizeChanged = [&] { ++sizeChanges; };

    class Resize : public FakeCommand {
      public:
        Resize(Ledger& ledger, EditorDocumentNotifier& document) : FakeCommand(ledger, "resize"), _document(document) {}
        void execute(const CommandContext& c) override {
            FakeCommand::execute(c);
            // Changes the size in the middle of execute, which is where the manager has to notice
            // it. The starting size must differ from 100 x 100 for the hook to fire.
            _document.setState(_document.state().copyWith(std::nullopt, QSizeF(100, 100)));
        }

      private:
        EditorDocumentNotifier& _document;
    };
    history.execute(std::make_shared<Resize>(ledger, document), context);
    run("plain");
    EXPECT_EQ(sizeChanges, 1);
}

TEST_F(HistoryTest, ImportAndDisposeStacks) {
    run("x");
    const auto exported = history.exportStacks();
    // Importing empty stacks replaces the current ones without disposing of their commands: those
    // are now left to the holder of the exported copy, who passes them to disposeStacks when done.
    history.importStacks({});
    EXPECT_EQ(state(), HistoryState{});
    EXPECT_EQ(ledger.disposed.count("x"), 0u);
    HistoryManager::disposeStacks(exported);
    EXPECT_EQ(ledger.disposed["x"], 1);
}

class FakeStudio : public AppIconStudioEdits {
  public:
    void setShowcase(std::optional<ShowcaseTimeline> timeline) override { showcase = std::move(timeline); }
    void setBrief(const AppIconBrief&) override {}
    std::optional<ShowcaseTimeline> showcase;
};

TEST(ShowcaseCommands, UndoAndRedoRestoreTheExactTimelineInTheirOwnHistory) {
    ProviderContainer container;
    // A second provider of the same notifier type gives the showcase history a state of its own in
    // the same container.
    const NotifierProvider<HistoryNotifier> showcaseStateProvider;
    HistoryManager editor(container.notifier(historyStateProvider));
    HistoryManager showcase(container.notifier(showcaseStateProvider));
    FakeStudio studio;
    CommandContext context;
    context.appIconStudio = &studio;

    ShowcaseTimeline before;
    ShowcaseTimeline after = before;
    after.orbit.push_back({});
    after.orbit.back().tMs = 1500;
    studio.showcase = before;
    auto command = std::make_shared<SetShowcaseTimelineCommand>(before, after, "Backdrop");
    EXPECT_EQ(command->analyticsName(), "SetShowcaseTimelineCommand");
    EXPECT_GT(command->retainedBytes(), 0);
    showcase.execute(command, context);
    EXPECT_EQ(studio.showcase, after);
    showcase.undo(context);
    EXPECT_EQ(studio.showcase, before);
    showcase.redo(context);
    EXPECT_EQ(studio.showcase, after);

    EXPECT_EQ(container.read(showcaseStateProvider).labels, std::vector<std::string>{"Backdrop"});
    EXPECT_FALSE(container.read(historyStateProvider).canUndo);
    editor.undo(context);  // the editor history knows nothing of it
    EXPECT_EQ(studio.showcase, after);

    // Without a studio in the context the command changes nothing.
    showcase.undo(CommandContext{});
    // The default context has no appIconStudio, so the undo has nothing to set and the timeline
    // stays at after.
    EXPECT_EQ(studio.showcase, after);
}

}  // namespace
}  // namespace vd
