#include "editor/runtime/editor_runtime.h"

#include "commands/history/command.h"

#include <gtest/gtest.h>

#include <algorithm>

#include <string>
#include <vector>

namespace vd {
namespace {

// A command of some type, as the history hands it to the hooks.
struct NamedCommand : Command {
    explicit NamedCommand(std::string name) : name(std::move(name)) {}
    std::string name;
    void execute(const CommandContext&) override {}
    void undo(const CommandContext&) override {}
    std::string label() const override { return name; }
    std::string analyticsName() const override { return name; }
    int64_t retainedBytes() const override { return 0; }
};

struct FakeSessions : EditorSessionsPort {
    std::vector<std::string> calls;
    bool looksTab = false;
    std::optional<PageLock> pageLockOf(const std::string& id) override {
        return id == "locked" ? PageLock::all : PageLock::none;
    }
    std::optional<std::string> activePageId() override { return "p1"; }
    void focusPageForHistory(const std::string& id) override { calls.push_back("focus " + id); }
    void commitActiveFloatingSelection() override { calls.push_back("floating"); }
    void commitLayerStyleSession(bool keepOpen) override { calls.push_back(keepOpen ? "style keep" : "style"); }
    void closeLayerStylePanel() override { calls.push_back("style panel"); }
    void resolveGeneratorSessionForForeignCommand() override { calls.push_back("generator resolve"); }
    void cancelGeneratorEdit() override { calls.push_back("generator cancel"); }
    void closeGeneratePanel() override { calls.push_back("generate panel"); }
    void cancelMaskRefineSession() override { calls.push_back("refine"); }
    void commitLiquifySession() override { calls.push_back("liquify"); }
    void cancelAppIconReimaginePreview() override { calls.push_back("reimagine preview"); }
    void cancelAppIconReimagineSession() override { calls.push_back("reimagine"); }
    bool appIconLooksTabShown() override { return looksTab; }
    void closeAppIconAiPanel() override { calls.push_back("ai panel"); }
};

struct FakeAnalytics : EditorAnalyticsPort {
    int activity = 0;
    std::vector<std::string> events;
    void markActivity() override { ++activity; }
    void trackCommandUsed(const std::string& name) override { events.push_back(name); }
};

struct Runtime {
    ProviderContainer providers;
    std::shared_ptr<HistoryManager> history =
        std::make_shared<HistoryManager>(providers.notifier(historyStateProvider));
    FakeSessions sessions;
    FakeAnalytics analytics;
    bool analyticsPresent = true;
    int dirtyMarks = 0;
    std::vector<std::string> refusals;
    std::optional<CommandContext> published;
    std::shared_ptr<EditorRuntime> runtime;

    Runtime() {
        EditorRuntimeEnvironment environment;
        environment.makeHistory = [this] { return history; };
        environment.markProjectDirty = [this] { ++dirtyMarks; };
        environment.sessions = [this] { return &sessions; };
        environment.analytics = [this]() -> EditorAnalyticsPort* { return analyticsPresent ? &analytics : nullptr; };
        environment.publishCommandBridge = [this](const CommandContext& context) { published = context; };
        runtime = EditorRuntime::create(environment, [this](const std::string& text) { refusals.push_back(text); });
    }
};

TEST(EditorRuntime, InstallsTheHooksAndPublishesItsContext) {
    Runtime r;
    ASSERT_TRUE(r.published);
    EXPECT_EQ(*r.published, r.runtime->commandContext());
    EXPECT_EQ(r.runtime->historyManager(), r.history);
    r.history->hooks.onChanged();
    EXPECT_EQ(r.dirtyMarks, 1);
    r.history->hooks.onRefused("Page is locked - unlock it to edit");
    EXPECT_EQ(r.refusals, std::vector<std::string>{"Page is locked - unlock it to edit"});
    EXPECT_EQ(r.history->hooks.pageLockFor("locked"), PageLock::all);
    EXPECT_EQ(r.history->hooks.pageLockFor(std::nullopt), PageLock::none);
    EXPECT_EQ(r.history->hooks.currentTag(), "p1");
    r.history->hooks.focusPage("p2");
    EXPECT_EQ(r.sessions.calls, std::vector<std::string>{"focus p2"});
}

TEST(EditorRuntime, EndsOpenSessionsInOrderBeforeExecuteAndBeforeUndo) {
    Runtime r;
    r.history->hooks.beforeExecute();
    EXPECT_EQ(r.sessions.calls, (std::vector<std::string>{"floating", "style keep", "generator resolve", "refine",
                                                          "reimagine preview", "liquify"}));
    r.sessions.calls.clear();
    r.history->hooks.beforeUndoRedo();
    // The AI panel stays open while it shows its create tab ...
    EXPECT_EQ(r.sessions.calls, (std::vector<std::string>{"floating", "reimagine", "refine", "liquify",
                                                          "generator cancel", "generate panel", "style",
                                                          "style panel"}));
    // ... and closes while it shows the looks, which an undo may no longer match.
    r.sessions.calls.clear();
    r.sessions.looksTab = true;
    r.history->hooks.beforeUndoRedo();
    EXPECT_EQ(r.sessions.calls,
              (std::vector<std::string>{"floating", "reimagine", "ai panel", "refine", "liquify", "generator cancel",
                                        "generate panel", "style", "style panel"}));
}

TEST(EditorRuntime, CountsEachCommandTypeOnce) {
    Runtime r;
    r.analyticsPresent = false;
    r.history->hooks.onExecuted(NamedCommand("SetAppIconBriefCommand"));
    r.analyticsPresent = true;
    for (const char* name : {"SetShowcaseTimelineCommand", "SetShowcaseTimelineCommand", "SetAppIconBriefCommand"})
        r.history->hooks.onExecuted(NamedCommand(name));
    // A type first run without analytics is seen and never reported.
    EXPECT_EQ(r.analytics.events, std::vector<std::string>{"SetShowcaseTimelineCommand"});
    EXPECT_EQ(r.analytics.activity, 3);
    EXPECT_EQ(r.runtime->trackedCommandNames().size(), 2u);
}

}  // namespace
}  // namespace vd
