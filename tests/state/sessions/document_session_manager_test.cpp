/*
 * Checks how open documents, their pages and their undo histories move between stored sessions and
 * the one set of live holders that editing works on. Opening or switching captures the live
 * document, selection and history into what is being left and loads the next into the same
 * holders; closing the active tab loads a neighbour. The tests edit through the live providers, go
 * through the manager, and then look for the edits either live or in the stored pages. Counters in
 * CountingCommand show when a history is disposed, and the fixture's neighbours object records
 * calls to surrounding features and holds switches for them.
 */
#include "state/sessions/document_session_manager.h"

#include "services/storage/page_thumbnail_cache.h"
#include "session_fixture.h"
#include "state/documents/panels/canvas_display_mode.h"
#include "state/documents/session_seams/active_session_seams.h"
#include "state/documents/sessions/edit_session_holders.h"
#include "state/documents/tools/selection_state.h"
#include "state/documents/viewport/viewport_notifier.h"
#include "state/sessions/stacked_page_origins.h"
#include "state/studio/ai_edit_prompt_provider.h"
#include "state/studio/studio_session_hooks.h"

#include <gtest/gtest.h>

#include <cmath>

namespace vd {
namespace {

using test::CountingCommand;
using test::SessionFixture;

TEST(StackedPageOrigins, CentresOnTheWidestPageAndStacksWithAGap) {
    struct Case {
        std::vector<QSizeF> sizes;
        std::vector<QPointF> origins;
    };
    // Pages are centred on the widest width and separated by a gap of 120. For 100x50 above 200x80
    // the first x is (200 - 100) / 2 = 50, and the second y is 50 + 120 = 170.
    const std::vector<Case> cases{
        {{}, {}},
        {{{640, 480}}, {{0, 0}}},
        {{{100, 50}, {200, 80}}, {{50, 0}, {0, 170}}},
        // A width that is not a number never becomes the widest.
        {{{std::nan(""), 10}, {100, 10}}, {{std::nan(""), 0}, {0, 130}}},
    };
    for (const auto& c : cases) {
        const auto origins = stackedPageOrigins(c.sizes);
        ASSERT_EQ(origins.size(), c.origins.size());
        for (size_t i = 0; i < origins.size(); ++i) {
            // NaN is not equal to itself, so EXPECT_EQ could not match an expected NaN.
            if (std::isnan(c.origins[i].x()))
                EXPECT_TRUE(std::isnan(origins[i].x()));
            else
                EXPECT_EQ(origins[i].x(), c.origins[i].x());
            EXPECT_EQ(origins[i].y(), c.origins[i].y());
        }
    }
}

TEST(PageAndSessionValues, ClearFlagsWinAndCopiesDropTheReview) {
    auto page = PageState::initial(EditorDocumentState{}, "p");
    page.magicLayerReview = MagicLayerReview{};
    // The trues are clear flags: the layer id is passed along with its flag, and the flag wins.
    // The review goes without being asked for, as it is not carried into a copy.
    auto copy = page.copyWith(std::nullopt, std::nullopt, SelectionRegionPtr{}, true, std::string("layer"), true);
    EXPECT_EQ(copy.selectionMask, nullptr);
    EXPECT_FALSE(copy.selectionTargetLayerId);
    EXPECT_FALSE(copy.magicLayerReview);

    auto session = DocumentSession::single("s", EditorDocumentState{}, std::string("/a.vireldeck"), false);
    EXPECT_FALSE(session
                     .copyWith(std::nullopt, std::nullopt, std::nullopt, std::nullopt, std::nullopt, false,
                               std::string("x"), true)
                     .deviceId);
    // An active id that matches no page falls back to the first page, so activePage() still has a
    // page to refer to.
    session.activePageId = "missing";
    EXPECT_EQ(&session.activePage(), &session.pages.front());
}

TEST(DocumentSessionManager, ReadsNothingAndRefusesCaptureWithoutASession) {
    SessionFixture f;
    EXPECT_TRUE(f.manager().pages().empty());
    EXPECT_FALSE(f.manager().activePageId());
    EXPECT_EQ(f.manager().pageLockOf("nope"), PageLock::none);
    // With no session there is nowhere to put the live state, so capturing throws, while the reads
    // above give empty answers.
    EXPECT_THROW(f.manager().captureActive(), std::logic_error);
}

// Editing one page, switching to another and back, and switching between documents brings back
// the same documents and the same undo stacks.
TEST(DocumentSessionManager, CaptureAndHydrationRoundTripDocumentsAndHistory) {
    SessionFixture f;
    auto first = PageState::initial(SessionFixture::document("One"), "p1");
    auto second = PageState::initial(SessionFixture::document("Two", 800, 600), "p2");
    // With a page list given, the first page becomes the live one: the name read next is One, not
    // that of the empty document passed.
    f.manager().openSession(EditorDocumentState{}, std::string("/work/Launch.vireldeck"), false, nullptr,
                            std::vector<PageState>{first, second});
    const auto sessionId = *f.manager().activeSessionId();
    EXPECT_EQ(f.liveDocument().name, "One");

    auto disposed = std::make_shared<int>(0);
    f.history.execute(std::make_unique<CountingCommand>(disposed), CommandContext{});
    f.container.notifier(editorDocumentProvider).setName("One edited");
    f.container.notifier(selectionProvider).setState(SelectionState{{"a"}});
    // Both are taken before the switch: the document for comparison by value and the stack for
    // comparison by command pointer.
    const auto editedFirst = f.liveDocument();
    const auto undo = f.history.exportStacks().undo;
    ASSERT_EQ(undo.size(), 1u);

    f.container.notifier(maskEditTargetProvider).setState(std::string("layer"));
    f.container.notifier(aiEditPromptProvider).setState(AiEditPromptTarget{"layer"});
    f.manager().switchPage("p2");
    EXPECT_EQ(f.liveDocument().name, "Two");
    EXPECT_FALSE(f.container.read(maskEditTargetProvider));  // page-scoped editing ends with the page
    EXPECT_FALSE(f.container.read(aiEditPromptProvider));
    EXPECT_TRUE(f.container.read(selectionProvider).ids.empty());
    f.container.notifier(editorDocumentProvider).setName("Two edited");

    // Leaving p2 stores its rename in the page list, and p1 comes back with its selection.
    f.manager().focusPageForHistory("p1");
    EXPECT_EQ(f.liveDocument(), editedFirst);
    EXPECT_EQ(f.container.read(selectionProvider), SelectionState{{"a"}});
    EXPECT_EQ(f.manager().pages()[1].document.name, "Two edited");

    // A second document takes over the live holders with an empty history ...
    f.manager().openSession(SessionFixture::document("Other"), std::nullopt, true);
    EXPECT_EQ(f.liveDocument().name, "Other");
    EXPECT_TRUE(f.history.undoStack().empty());
    // ... and closing it brings the first one back exactly as captured.
    f.container.notifier(editorDocumentProvider).setName("Other edited");
    (void)f.manager().closeTab(*f.manager().activeSessionId());
    f.settle();
    EXPECT_EQ(*f.manager().activeSessionId(), sessionId);
    EXPECT_EQ(f.liveDocument(), editedFirst);
    ASSERT_EQ(f.history.undoStack().size(), 1u);
    // The very same command object has to return, not an equal copy.
    EXPECT_EQ(f.history.undoStack()[0].command, undo[0].command);
    EXPECT_EQ(f.container.read(projectProvider).filePath, std::string("/work/Launch.vireldeck"));
    // Moving stacks between the live history and a session hands the commands over; this one may
    // not be disposed while its document is still open.
    EXPECT_EQ(*disposed, 0);
}

TEST(DocumentSessionManager, ClosingPicksTheLeftNeighbourAndDisposesOnlyTheClosedHistory) {
    SessionFixture f;
    std::map<std::string, std::string> ids;
    std::map<std::string, std::shared_ptr<int>> disposed;
    for (const std::string name : {"A", "B", "C"}) {
        f.manager().openSession(SessionFixture::document(name), std::nullopt, false);
        ids[name] = *f.manager().activeSessionId();
        disposed[name] = std::make_shared<int>(0);
        // The session just opened is the active one, so each command lands in the history of its
        // own document.
        f.history.execute(std::make_unique<CountingCommand>(disposed[name]), CommandContext{});
    }
    // ids[name] inserts an empty id for an unknown name, so close("missing") asks for a tab that
    // does not exist.
    auto close = [&](const std::string& name) {
        (void)f.manager().closeTab(ids[name]);
        f.settle();
    };

    close("C");  // active, last: its left neighbour B
    EXPECT_EQ(f.manager().activeSessionId(), ids["B"]);
    EXPECT_EQ(f.liveDocument().name, "B");
    EXPECT_EQ(*disposed["C"], 1);
    EXPECT_EQ(*disposed["B"] + *disposed["A"], 0);

    f.container.notifier(editorDocumentProvider).setName("B live");
    // Page pictures go with their document.
    const auto firstPageOf = [&](const std::string& name) {
        for (const DocumentSession& session : f.container.read(documentSessionManagerProvider).sessions)
            if (session.id == ids[name]) return session.pages.at(0).id;
        return std::string();
    };
    const std::string pageA = firstPageOf("A");
    const std::string pageB = firstPageOf("B");
    PageThumbnailCache& thumbnails = PageThumbnailCache::instance();
    // The cache is a shared instance; starting from empty lets the size check at the end count
    // just these two pages.
    thumbnails.clear();
    for (const std::string& page : {pageA, pageB}) thumbnails.put(page, QImage(4, 4, QImage::Format_ARGB32));
    close("A");  // background: the active tab and its live state stay
    EXPECT_EQ(f.manager().activeSessionId(), ids["B"]);
    EXPECT_EQ(f.liveDocument().name, "B live");
    EXPECT_EQ(*disposed["A"], 1);
    EXPECT_EQ(f.history.undoStack().size(), 1u);
    EXPECT_FALSE(thumbnails.find(pageA));
    EXPECT_TRUE(thumbnails.find(pageB));

    close("missing");
    EXPECT_EQ(f.manager().activeSessionId(), ids["B"]);

    close("B");  // the last one: back to no document
    // With nothing left to load, the live holders go back to their defaults, so no document,
    // history or file path of B lingers.
    EXPECT_TRUE(f.container.read(documentSessionManagerProvider).isEmpty());
    EXPECT_EQ(f.liveDocument(), EditorDocumentState{});
    EXPECT_TRUE(f.history.undoStack().empty());
    EXPECT_FALSE(f.container.read(projectProvider).filePath);
    EXPECT_EQ(*disposed["B"], 1);
    EXPECT_EQ(f.project().windowTitle(), "Vireldeck");
    EXPECT_EQ(thumbnails.size(), 0u);
}

TEST(DocumentSessionManager, ClosingAParentClosesTheSessionsThatEditItsSmartObjects) {
    SessionFixture f;
    f.manager().openSession(SessionFixture::document("Parent"), std::nullopt, false);
    const auto parent = *f.manager().activeSessionId();
    f.manager().openSession(SessionFixture::document("Other"), std::nullopt, false);
    auto disposed = std::make_shared<int>(0);
    // This is a copy: the child is added to it and the whole list is put back with setState.
    auto list = f.container.read(documentSessionManagerProvider);
    auto child = DocumentSession::single("child", SessionFixture::document("Child"), std::nullopt, false,
                                         PageLock::none, SmartObjectEditLink{parent});
    // The child is never active, so its command is placed straight in the stored history; closing
    // the parent has to dispose it from there.
    child.history.undo.push_back({std::make_shared<CountingCommand>(disposed)});
    list.sessions.push_back(child);
    f.manager().setState(list);

    (void)f.manager().closeTab(parent);
    f.settle();
    const auto& after = f.container.read(documentSessionManagerProvider);
    ASSERT_EQ(after.sessions.size(), 1u);
    EXPECT_EQ(after.sessions[0].document().name, "Other");
    EXPECT_EQ(*disposed, 1);
}

TEST(DocumentSessionManager, OnlyNewUnsavedDocumentsTakeTheWatermarkPresetAndGivenPagesKeepTheirLock) {
    SessionFixture f;
    // The preset applies to the first document alone: it is new and has no path. The second has a
    // path, and the third turns the preset off with the last argument.
    f.neighbours->watermarkPreset = true;
    f.manager().openSession(SessionFixture::document("New"), std::nullopt, true);
    EXPECT_EQ(f.liveDocument().name, "New (watermarked)");
    f.manager().openSession(SessionFixture::document("Opened"), std::string("/w/o.vireldeck"), false);
    EXPECT_EQ(f.liveDocument().name, "Opened");
    f.manager().openSession(SessionFixture::document("Plain"), std::nullopt, true, nullptr, std::nullopt, false);
    EXPECT_EQ(f.liveDocument().name, "Plain");

    // The lock travels with the given page; opening must not reset it.
    auto locked = PageState::initial(SessionFixture::document("Given"), "given", "Page 1", PageLock::content);
    f.manager().openSession(SessionFixture::document("Locked"), std::string("/w/l.vireldeck"), false, nullptr,
                            std::vector<PageState>{locked});
    ASSERT_EQ(f.manager().pages().size(), 1u);
    EXPECT_EQ(f.manager().pages()[0].lock, PageLock::content);
    EXPECT_EQ(f.liveDocument().name, "Locked");
}

TEST(DocumentSessionManager, ActivePageOriginFollowsPagesSizesAndDisplayMode) {
    SessionFixture f;
    f.container.notifier(canvasDisplayModeProvider).setState(CanvasDisplayMode::scrollAllPages);
    auto first = PageState::initial(SessionFixture::document("One", 100, 50), "p1");
    auto second = PageState::initial(SessionFixture::document("Two", 200, 80), "p2");
    f.manager().openSession(EditorDocumentState{}, std::nullopt, false, nullptr, std::vector<PageState>{first, second});
    auto origin = [&] { return f.container.read(viewportProvider).activePageOrigin; };

    f.manager().switchPage("p2");
    // The origin is that of the active page within the stack: 50 + 120 = 170 down for p2, and (200
    // - 100) / 2 = 50 across for p1.
    EXPECT_EQ(origin(), QPointF(0, 170));
    f.manager().focusPageForHistory("p1");
    EXPECT_EQ(origin(), QPointF(50, 0));
    // Widening the live page re-centres the stack on it.
    f.container.notifier(editorDocumentProvider).setState(f.liveDocument().copyWith(std::nullopt, QSizeF(300, 50)));
    f.settle();
    EXPECT_EQ(origin(), QPointF(0, 0));
    // At 300 wide the live page is the widest, so p1 moves to 0 and p2 to (300 - 200) / 2 = 50.
    // The resize was made on the live document, so its size has to count here.
    EXPECT_EQ(f.manager().pageOrigin(f.manager().pages(), "p2"), QPointF(50, 170));

    f.container.notifier(canvasDisplayModeProvider).setState(CanvasDisplayMode::singlePage);
    f.settle();
    // With a single page shown there is no stack to offset, so p2 starts at zero.
    EXPECT_EQ(f.manager().pageOrigin(f.manager().pages(), "p2"), QPointF(0, 0));
}

TEST(DocumentSessionManager, ArmsEntrancesOnOpenAndTellsEveryPageLoad) {
    SessionFixture f;
    auto first = PageState::initial(SessionFixture::document("One", 100, 50), "p1");
    auto second = PageState::initial(SessionFixture::document("Two", 200, 80), "p2");
    f.manager().openSession(EditorDocumentState{}, std::nullopt, false, nullptr, std::vector<PageState>{first, second});
    ASSERT_EQ(f.neighbours->entrancesArmed.size(), 1u);
    // Entrances are armed once for the document, with its page count and the size of the page
    // shown first.
    EXPECT_EQ(f.neighbours->entrancesArmed[0], std::make_pair(std::size_t(2), QSizeF(100, 50)));
    // Opening may load a page more than once, so the switch is measured against this count.
    const int loaded = f.neighbours->pagesLoaded;
    EXPECT_GE(loaded, 1);
    f.manager().switchPage("p2");
    EXPECT_EQ(f.neighbours->pagesLoaded, loaded + 1);
}

TEST(DocumentSessionManager, KeepsTheActiveSessionsBindingInStepWithTheProject) {
    SessionFixture f;
    f.manager().openSession(SessionFixture::document("A"), std::nullopt, false);
    const auto a = *f.manager().activeSessionId();
    f.manager().openSession(SessionFixture::document("B"), std::nullopt, false);

    // Saving goes through the project holder, and the manager has to take the new path and the
    // clean state into the active session's own record.
    f.project().markSaved("/work/B.vireldeck", false);
    const auto* active = f.container.read(documentSessionManagerProvider).activeOrNull();
    EXPECT_EQ(active->filePath, std::string("/work/B.vireldeck"));
    EXPECT_FALSE(active->isDirty);

    // The workspace seams read the manager.
    EXPECT_EQ(f.container.read(activeDocumentSessionIdProvider), f.manager().activeSessionId());
    EXPECT_EQ(f.container.read(activePageIdProvider), f.manager().activePageId());

    // Session a is in the background, so its record turns dirty while the project, which stands
    // for the active document, stays clean.
    f.container.read(sessionDirtyMarkerProvider)(a);  // a background session
    const auto& list = f.container.read(documentSessionManagerProvider);
    EXPECT_TRUE(list.sessions[0].isDirty);
    EXPECT_FALSE(f.container.read(projectProvider).isDirty);
    f.manager().markSessionDirty(*list.activeId);
    EXPECT_TRUE(f.container.read(documentSessionManagerProvider).activeOrNull()->isDirty);
}

TEST(DocumentSessionManager, CaptureEndsOpenPreviewSessionsFirst) {
    SessionFixture f;
    f.manager().openSession(SessionFixture::document("A"), std::nullopt, false);
    f.neighbours->reimagineOpen = true;
    EXPECT_TRUE(f.manager().hasActivePreviewSession());
    // Capturing cancels the open preview exactly once, and afterwards no preview session is left.
    f.manager().captureActive();
    EXPECT_EQ(f.neighbours->reimagineCancelled, 1);
    EXPECT_FALSE(f.manager().hasActivePreviewSession());
    EXPECT_FALSE(f.manager().commitActiveTextureSessions());
}

}  // namespace
}  // namespace vd
