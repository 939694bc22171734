/*
 * Owns the list of open documents and moves the active one between its stored session and the live
 * editor holders for document, viewport, selection, project and history. While a tab is active the
 * holders are the truth and its stored copy may lag behind. Capturing folds the holders back into
 * a session value; hydrating spreads a session out over them. Opening a tab, closing the active
 * one and swapping pages share an order: settle open edits, capture, replace the list, then
 * hydrate. Autosave captures too, but hands the result to a service and leaves the list alone.
 */
#include "state/sessions/document_session_manager.h"

#include "core/utils/id_generator.h"
#include "framework/logging/log.h"
#include "engine/image/compare_before_image_cache/compare_before_image_cache.h"
#include "services/image/document_resource_disposer/document_resource_disposer.h"
#include "services/storage/page_thumbnail_cache.h"
#include "state/documents/document/editor_document_notifier.h"
#include "state/documents/panels/canvas_display_mode.h"
#include "state/documents/panels/panel_state.h"
#include "state/documents/session_seams/active_session_seams.h"
#include "state/documents/sessions/channel_edit_notifier.h"
#include "state/documents/sessions/edit_session_actions.h"
#include "state/documents/sessions/edit_session_holders.h"
#include "state/documents/tools/selection_state.h"
#include "state/documents/tools/tool_state.h"
#include "state/documents/viewport/viewport_notifier.h"
#include "state/sessions/stacked_page_origins.h"
#include "state/studio/ai_action_state.h"
#include "state/studio/ai_edit_prompt_provider.h"
#include "state/studio/ai_edit_session.h"
#include "state/studio/ai_results_provider.h"
#include "state/studio/appicon_ai_session.h"
#include "state/studio/appicon_reimagine_history.h"
#include "state/studio/brand_record_provider.h"
#include "state/studio/design_chat_provider.h"
#include "state/studio/design_thread_pictures.h"
#include "state/studio/generate_preview_session.h"
#include "state/studio/magic_layer_review.h"
#include "state/studio/studio_session_hooks.h"

#include <algorithm>
#include <stdexcept>

namespace vd {

const NotifierProvider<DocumentSessionManager> documentSessionManagerProvider;

std::vector<Override> documentSessionSeamOverrides() {
    // Lets code that knows only the seam providers follow this manager: the active session, its
    // active page, and a way to mark a session dirty.
    return {
        activeDocumentSessionIdProvider.overrideWith(
            [](Ref& ref) { return ref.watch(documentSessionManagerProvider).activeId; }),
        activePageIdProvider.overrideWith([](Ref& ref) -> std::optional<std::string> {
            const auto* active = ref.watch(documentSessionManagerProvider).activeOrNull();
            if (!active) return std::nullopt;
            return active->activePageId;
        }),
        sessionDirtyMarkerProvider.overrideWith([](Ref& ref) -> SessionDirtyMarker {
            // The marker keeps a raw pointer to the manager, so it must not be called once the
            // notifier has gone.
            auto* manager = &ref.notifier(documentSessionManagerProvider);
            return [manager](const std::string& sessionId) { manager->markSessionDirty(sessionId); };
        }),
    };
}

DocumentSessionList DocumentSessionManager::build(Ref& ref) {
    ref.listen(canvasDisplayModeProvider,
               [this](const CanvasDisplayMode&) { recomputeActivePageOriginForModeChange(); });
    // Other document edits leave the page origins alone, so only a new canvas size is passed on.
    ref.listen(editorDocumentProvider, [this](const EditorDocumentState& previous, const EditorDocumentState& next) {
        if (previous.canvasSize != next.canvasSize) onCanvasSizeChanged();
    });
    // A sign of life handed out beside the raw this pointer; disposal drops the manager's own
    // reference to it. A rebuild that finds the token still held keeps it.
    if (!_lifetime) _lifetime = std::make_shared<const int>(0);
    ref.notifier(projectProvider).attachSessions(this, _lifetime);
    ref.onDispose([this] { _lifetime.reset(); });
    return {};
}

// --- read-only members -------------------------------------------------------------------------

const DocumentSession* DocumentSessionManager::byId(const std::string& sessionId) const {
    // The result points into the current state and must not be kept across a setState; copy the
    // session first.
    for (const auto& session : state().sessions)
        if (session.id == sessionId) return &session;
    return nullptr;
}

std::vector<PageState> DocumentSessionManager::pages() const {
    const auto* active = state().activeOrNull();
    return active ? active->pages : std::vector<PageState>{};
}

std::optional<std::string> DocumentSessionManager::activePageId() const {
    const auto* active = state().activeOrNull();
    if (!active) return std::nullopt;
    return active->activePageId;
}

PageLock DocumentSessionManager::pageLockOf(const std::string& pageId) const {
    // Only the active session is searched, so a page of another tab gives PageLock::none, as an
    // unknown id does.
    for (const auto& page : pages())
        if (page.id == pageId) return page.lock;
    return PageLock::none;
}

std::string DocumentSessionManager::activeDocumentName() const {
    return ref().read(editorDocumentProvider).name;
}

// --- capture and hydration ---------------------------------------------------------------------

DocumentSession DocumentSessionManager::capture(const std::string& sessionId, bool reconcileSessions) {
    // Previews are settled before anything is read, so that a half-finished one does not end up in
    // the captured document. Going to a page for history passes false and skips this.
    if (reconcileSessions) cancelPreviewSessions();
    auto& r = ref();
    const auto project = r.read(projectProvider);
    const auto* stored = byId(sessionId);
    // The stored active page supplies what no holder carries, above all the page id that is
    // matched below. A session not stored yet gets a new page around the live document.
    const auto base =
        stored ? stored->activePage() : PageState::initial(r.read(editorDocumentProvider), IdGenerator::generate());

    const auto& mask = r.read(selectionMaskProvider);
    const auto& target = r.read(selectionTargetLayerIdProvider);
    // The mask and the target layer each travel with a clear flag that is true when the live one
    // is missing, so that a removed mask is told apart from an unchanged one.
    auto page = base.copyWith(r.read(editorDocumentProvider), r.read(selectionProvider),
                              mask ? std::optional(mask) : std::nullopt, mask == nullptr, target, !target.has_value(),
                              r.read(cropStateProvider), r.notifier(aiActionStateProvider).pageSnapshot());

    DocumentSession session;
    if (stored) {
        // Starting from the stored session keeps its other pages, its smart object link and its
        // community data; only the active page is overwritten.
        session = *stored;
        for (auto& each : session.pages)
            if (each.id == page.id) each = page;
    } else {
        session.id = sessionId;
        session.pages = {page};
    }
    session.activePageId = page.id;
    // While a tab is active its undo stacks belong to the history manager, so the stored ones are
    // not used here.
    session.history = _history ? _history->exportStacks() : HistoryStacks{};
    session.viewport = r.read(viewportProvider);
    // The project holder speaks for the active tab's file, dirty flag and bindings, so its values
    // replace the stored ones.
    session.filePath = project.filePath;
    session.isDirty = project.isDirty;
    session.lastSavedAt = project.lastSavedAt;
    session.cloudBinding = project.cloud;
    session.deviceId = project.deviceId;
    return session;
}

PageState DocumentSessionManager::captureActive() {
    const auto active = state().activeId;
    // Callers have to make sure a document is active, as autosaveActive does before it gets here.
    if (!active)
        throw std::logic_error(
            "ProjectPagesController.captureActive() called with no active document - a "
            "page-lifecycle command must not dispatch without one.");
    return capture(*active).activePage();
}

void DocumentSessionManager::hydrate(const DocumentSession& session, std::optional<QSizeF> paneSize) {
    auto& r = ref();
    // Setting the document can set off the canvas-size listener, which may move the page origin.
    // Restoring the viewport afterwards lets the session's own view win.
    r.notifier(editorDocumentProvider).setState(session.document());
    r.notifier(viewportProvider).restore(session.viewport, paneSize);
    r.notifier(projectProvider)
        .restoreSession(session.cloudBinding, session.deviceId, session.filePath, session.isDirty, session.lastSavedAt);
    if (_history) _history->importStacks(session.history);
    // The document is already in place, so false stops it from being set a second time.
    hydratePage(session.activePage(), session.id, false);
    // Released textures would be decoded again here; nothing releases them yet.
    _releasedTextures.erase(session.id);
}

void DocumentSessionManager::hydratePage(const PageState& page, const std::string& sessionId, bool restoreDocument) {
    (void)sessionId;
    // Selection, mask, target layer, crop and AI action are put back from the page. The other
    // holders below carry passing edit state and are reset or closed, so that an edit begun on the
    // old page does not act on the new one.
    auto& r = ref();
    if (const auto& loaded = r.read(sessionServicesProvider).pageLoaded) loaded();
    if (restoreDocument) r.notifier(editorDocumentProvider).setState(page.document);
    r.notifier(selectedExportSliceIdProvider).setState(std::nullopt);
    r.notifier(selectionProvider).setState(page.selection);
    r.notifier(selectionMaskProvider).setState(page.selectionMask);
    r.notifier(selectionTargetLayerIdProvider).setState(page.selectionTargetLayerId);
    r.notifier(cropStateProvider).setState(page.crop);
    r.notifier(aiActionStateProvider).restore(page.aiAction);
    r.notifier(magicLayerReviewProvider).restore();
    r.notifier(cropConfirmationProvider).setState(nullptr);
    r.notifier(quickMaskProvider).setState(nullptr);
    auto& channelEdit = r.notifier(channelEditProvider);
    // Clearing the state alone would leave the channel edit's tool selected, so the tool used
    // before it is put back. The copy in open outlives the clearing.
    if (const auto open = channelEdit.state()) {
        channelEdit.setState(std::nullopt);
        r.notifier(toolProvider).setToolType(open->previousTool);
    }
    r.notifier(interactionPhaseProvider).reset();
    r.notifier(cursorPositionProvider).setState(std::nullopt);
    r.notifier(textEditingProvider).stopEditing();
    r.notifier(groupRotationProvider).reset();
    r.notifier(imageCropStateProvider).cancel();
    r.notifier(layerStyleEditProvider).end();
    r.notifier(layerFxExpandedProvider).clear();
    r.notifier(layerFilterProvider).close();
    r.notifier(fillSessionProvider).resetSession();
    r.notifier(expandFillProvider).resetSession();
    r.notifier(generatePreviewSessionProvider).resetSession();
    r.notifier(aiEditSessionProvider).resetSession();
    r.notifier(aiEditPromptProvider).clear();
    r.notifier(maskEditTargetProvider).exit();
}

// --- reconciliation ----------------------------------------------------------------------------

void DocumentSessionManager::cancelPreviewSessions() {
    auto& r = ref();
    auto& lift = r.notifier(selectionDeformLiftProvider);
    if (lift.isOpen()) cancelSelectionDeformLiftRaw(lift);
    auto& layerStyle = r.notifier(layerStyleEditProvider);
    restoreAndEndLayerStyleSession([&layerStyle] { layerStyle.end(); }, layerStyle.state());
    const auto& services = r.read(sessionServicesProvider);
    // Asking and cancelling are separate optional callbacks, so both are tested for being set, and
    // cancelling happens only when a session reports itself open.
    if (services.reimagineSessionOpen && services.reimagineSessionOpen() && services.cancelReimagineSession)
        services.cancelReimagineSession();
    // Liquify is committed while the other sessions here are cancelled or restored, so its result
    // stays in the document and in a capture that follows.
    commitLiquifySession(r.container());
    cancelMaskRefineSession(r.container());
    r.notifier(layerSoloProvider).restoreAndClear();
}

// Only asks and changes nothing, so autosave can use it to wait for a better moment. Layer solo,
// which cancelPreviewSessions also restores, does not count as a preview here.
bool DocumentSessionManager::hasActivePreviewSession() {
    auto& r = ref();
    if (r.notifier(layerStyleEditProvider).isOpen()) return true;
    const auto& services = r.read(sessionServicesProvider);
    if (services.reimagineSessionOpen && services.reimagineSessionOpen()) return true;
    return r.notifier(liquifySessionProvider).isOpen() || r.notifier(selectionDeformLiftProvider).isOpen() ||
           r.notifier(maskRefineSessionProvider).isOpen();
}

// The answer tells whether a lift was open, not whether it was kept: without a history manager the
// lift is cancelled and the result is still true.
bool DocumentSessionManager::commitActiveSelectionDeformLift() {
    auto& r = ref();
    auto& lift = r.notifier(selectionDeformLiftProvider);
    if (!lift.isOpen()) return false;
    if (!_history) {
        cancelSelectionDeformLiftRaw(lift);
    } else {
        commitSelectionDeformLiftRaw(r.notifier(editorDocumentProvider), lift);
    }
    return true;
}

bool DocumentSessionManager::commitActiveTextureSessions() {
    commitActiveCloneSession();
    commitActivePaintBrushSession();
    commitActiveFloatingSelection();
    // The result speaks for the deform lift alone; the clone, brush and floating-selection commits
    // before it are not reported.
    return commitActiveSelectionDeformLift();
}

void DocumentSessionManager::commitActiveLiquifySession() {
    commitLiquifySession(ref().container());
}

// --- opening and the project binding -----------------------------------------------------------

void DocumentSessionManager::cancelAiEditing() {
    // Has to run while the old document is still live, which is why appendAndActivate and swapPage
    // call it before they capture.
    auto& r = ref();
    r.notifier(expandFillProvider).dismiss();
    r.notifier(generatePreviewSessionProvider).cancel();
    r.notifier(aiEditSessionProvider).discard();
    r.notifier(aiEditPromptProvider).clear();
}

void DocumentSessionManager::openSession(EditorDocumentState document, std::optional<std::string> filePath,
                                         bool isDirty, OpaqueValue communityEdit,
                                         std::optional<std::vector<PageState>> pages, bool seedWatermark) {
    DocumentSession session;
    // With two or more pages the pages are taken as given and document is not used. With one page
    // or none the session is built from document: a single page then gives only its lock, not its
    // content.
    if (pages && pages->size() > 1) {
        session.id = IdGenerator::generate();
        session.communityEdit = std::move(communityEdit);
        session.pages = std::move(*pages);
        session.activePageId = session.pages.front().id;
        session.filePath = std::move(filePath);
        session.isDirty = isDirty;
    } else {
        // Only a single-page document without a file path is seeded; one opened from a path stays
        // as it was read.
        if (!filePath && seedWatermark) {
            const auto& seed = ref().read(sessionServicesProvider).seedWatermarkPreset;
            if (seed) document = seed(std::move(document));
        }
        const auto lock = pages && !pages->empty() ? pages->front().lock : PageLock::none;
        session = DocumentSession::single(IdGenerator::generate(), std::move(document), std::move(filePath), isDirty,
                                          lock, std::nullopt, std::move(communityEdit));
    }
    // The id, canvas size and layers are taken now because the session is moved away by the call
    // below.
    const auto id = session.id;
    const auto canvas = session.document().canvasSize;
    std::vector<std::vector<LayerPtr>> pageLayers;
    for (const PageState& page : session.pages) pageLayers.push_back(page.document.layers);
    appendAndActivate(std::move(session));
    // Activation has just restored the new session's default viewport, so fitting any earlier
    // would be overwritten.
    ref().notifier(viewportProvider).fitToScreen(canvas);
    ref().notifier(aiResultsProvider).adoptUnfiled(id);
    if (const auto& arm = ref().read(sessionServicesProvider).armLayerEntrance) arm(pageLayers, canvas);
}

void DocumentSessionManager::appendAndActivate(DocumentSession session) {
    cancelAiEditing();
    DocumentSessionList next;
    // Only the active session is captured; the others have no live state, so their stored copies
    // are complete. With no active id nothing matches and all are copied as they are.
    for (const auto& each : state().sessions)
        next.sessions.push_back(state().activeId == each.id ? capture(each.id) : each);
    next.sessions.push_back(session);
    next.activeId = session.id;
    // The list changes before the holders do, so code that reacts to a holder finds the new
    // session active.
    setState(std::move(next));
    hydrate(session, ref().read(sessionServicesProvider).paneSizeFor(session.id));
}

// Pass a copy, not a reference into the current list, because setState replaces that list. An id
// that is not in it leaves the sessions unchanged.
void DocumentSessionManager::replaceStored(const DocumentSession& session) {
    auto next = state();
    for (auto& each : next.sessions)
        if (each.id == session.id) each = session;
    setState(std::move(next));
}

void DocumentSessionManager::syncActiveBinding(const ProjectState& project) {
    const auto* active = state().activeOrNull();
    if (!active) return;
    // When all five fields already agree nothing is stored, so a project change that touches none
    // of them does not publish a new list.
    if (active->filePath == project.filePath && active->isDirty == project.isDirty &&
        active->lastSavedAt == project.lastSavedAt && active->cloudBinding == project.cloud &&
        active->deviceId == project.deviceId)
        return;
    auto copy = *active;
    copy.filePath = project.filePath;
    copy.isDirty = project.isDirty;
    copy.lastSavedAt = project.lastSavedAt;
    copy.cloudBinding = project.cloud;
    copy.deviceId = project.deviceId;
    replaceStored(copy);
}

void DocumentSessionManager::markSessionDirty(const std::string& sessionId) {
    // The active tab's dirty flag lives in the project holder and a later capture copies it from
    // there; marking only the stored copy would be overwritten.
    if (state().activeId == sessionId) {
        ref().notifier(projectProvider).markDirty();
        return;
    }
    const auto* session = byId(sessionId);
    if (!session || session->isDirty) return;
    // A background tab has only its stored copy. The two empty arguments keep its active page and
    // its pages.
    replaceStored(session->copyWith(std::nullopt, std::nullopt, true));
}

// --- closing -----------------------------------------------------------------------------------

Task<void> DocumentSessionManager::closeTab(std::string sessionId) {
    // Open edits are committed before the wait, so that bakes pending by then are covered by it.
    commitActiveTextureSessions();
    const auto& services = ref().read(sessionServicesProvider);
    if (services.awaitPendingBakes) {
        auto wait = services.awaitPendingBakes();
        co_await wait;
    }
    // Looked up only after the wait, since tabs may have been opened or closed meanwhile. A
    // session that has already gone ends the close quietly.
    const auto& sessions = state().sessions;
    auto found =
        std::find_if(sessions.begin(), sessions.end(), [&](const DocumentSession& s) { return s.id == sessionId; });
    if (found == sessions.end()) co_return;
    const auto index = static_cast<long>(found - sessions.begin());
    const bool isActive = state().activeId == sessionId;
    if (isActive) {
        auto& r = ref();
        r.notifier(generatePreviewSessionProvider).cancel();
        r.notifier(aiEditSessionProvider).discard();
        r.notifier(aiEditPromptProvider).clear();
    }
    // Capturing the active tab makes the release below cover the live layers and undo stacks
    // instead of an older stored copy.
    const auto closing = isActive ? capture(sessionId) : *found;
    std::vector<DocumentSession> children;
    std::vector<DocumentSession> remaining;
    for (const auto& each : state().sessions) {
        if (each.id == sessionId) continue;
        // A tab that edits a smart object of the closing session would lose its parent, so it is
        // closed and released as well.
        if (each.smartObjectEdit && each.smartObjectEdit->parentSessionId == sessionId)
            children.push_back(each);
        else
            remaining.push_back(each);
    }
    // Each branch calls this after setState, so resources are let go only when the list no longer
    // holds the closed sessions, and before the next tab is hydrated.
    auto release = [&] {
        disposeTextures(closing);
        releaseDocumentScoped(closing);
        for (const auto& child : children) {
            disposeTextures(child);
            releaseDocumentScoped(child);
        }
    };
    if (remaining.empty()) {
        setState(DocumentSessionList{});
        release();
        resetToNoDocument();
    } else if (isActive) {
        // The left neighbour takes over: closing index 2 activates index 1, and closing index 0
        // clamps -1 to 0, the tab that followed it. The upper bound matters when child tabs go
        // too: closing index 3 with one tab remaining clamps 2 to 0.
        const auto nextIndex = std::clamp<long>(index - 1, 0, static_cast<long>(remaining.size()) - 1);
        const auto next = remaining[static_cast<size_t>(nextIndex)];
        setState(DocumentSessionList{remaining, next.id});
        release();
        hydrate(next, ref().read(sessionServicesProvider).paneSizeFor(next.id));
    } else {
        setState(DocumentSessionList{remaining, state().activeId});
        release();
    }
}

void DocumentSessionManager::disposeTextures(const DocumentSession& session) {
    _releasedTextures.erase(session.id);
    HistoryManager::disposeStacks(session.history);
}

void DocumentSessionManager::releaseDocumentScoped(const DocumentSession& session) {
    // Layers and thumbnails are released for all pages at once, so both lists are gathered first;
    // the other holders file their data under the session id.
    std::vector<std::string> pageIds;
    std::vector<LayerPtr> layers;
    for (const PageState& page : session.pages) {
        pageIds.push_back(page.id);
        layers.insert(layers.end(), page.document.layers.begin(), page.document.layers.end());
    }
    disposeClosedLayers(std::move(layers));
    CompareBeforeImageCache::instance().release(session.id);
    PageThumbnailCache::instance().releasePages(pageIds);
    auto& r = ref();
    r.notifier(appIconReimagineHistoryProvider).release(session.id);
    // The releaser is an optional function, so it is tested before the call.
    if (const auto& releaseLooks = r.read(lookThumbnailReleaserProvider)) releaseLooks(session.id);
    r.notifier(appIconAiProvider).release(session.id);
    r.notifier(designChatProvider).drop(session.id);
    r.notifier(aiResultsProvider).drop(session.id);
    r.notifier(brandRecordProvider).drop(session.id);
    r.notifier(designThreadPicturesProvider).drop(session.id);
}

void DocumentSessionManager::resetToNoDocument() {
    // Runs after the last tab has closed. No session is left to hydrate from, so the live holders
    // get empty or idle values directly.
    auto& r = ref();
    r.notifier(layerStyleEditProvider).end();
    r.notifier(layerFxExpandedProvider).clear();
    r.notifier(layerFilterProvider).close();
    r.notifier(expandFillProvider).dismiss();
    r.notifier(fillSessionProvider).resetSession();
    r.notifier(generatePreviewSessionProvider).resetSession();
    r.notifier(aiEditSessionProvider).resetSession();
    r.notifier(aiEditPromptProvider).clear();
    r.notifier(editorDocumentProvider).setState(EditorDocumentState{});
    r.notifier(viewportProvider).restore(ViewportState{});
    r.notifier(selectionProvider).setState({});
    r.notifier(selectionMaskProvider).setState(nullptr);
    r.notifier(selectionTargetLayerIdProvider).setState(std::nullopt);
    r.notifier(cropStateProvider).setState({});
    r.notifier(aiActionStateProvider).restore(AiActionState::idle());
    r.notifier(magicLayerReviewProvider).restore();
    r.notifier(cropConfirmationProvider).setState(nullptr);
    r.notifier(projectProvider).reset();
    // closeTab has already dropped the entries of the closed sessions; these calls empty whatever
    // else the holders still keep.
    r.notifier(designChatProvider).clearAll();
    r.notifier(aiResultsProvider).clearAll();
    r.notifier(brandRecordProvider).clearAll();
    r.notifier(designThreadPicturesProvider).clearAll();
    PageThumbnailCache::instance().clear();
    r.notifier(compareModeProvider).disable();
    // Without this the undo steps of the last document would remain in the history manager with no
    // document open.
    if (_history) _history->importStacks({});
    r.notifier(interactionPhaseProvider).reset();
    r.notifier(cursorPositionProvider).setState(std::nullopt);
    r.notifier(textEditingProvider).stopEditing();
    r.notifier(groupRotationProvider).reset();
    r.notifier(imageCropStateProvider).cancel();
}

// --- pages -------------------------------------------------------------------------------------

QPointF DocumentSessionManager::pageOrigin(const std::vector<PageState>& pages, const std::string& pageId) {
    auto& r = ref();
    // Pages have origins of their own only when stacked. Studio spread, single-page mode and an
    // unknown page id all give (0, 0).
    if (r.read(viewportProvider).studioSpread) return {};
    if (r.read(canvasDisplayModeProvider) == CanvasDisplayMode::singlePage) return {};
    auto found = std::find_if(pages.begin(), pages.end(), [&](const PageState& p) { return p.id == pageId; });
    if (found == pages.end()) return {};
    const auto* active = state().activeOrNull();
    std::vector<QSizeF> sizes;
    // The active page is measured from the live document, because its stored copy may still have
    // the size from before a resize.
    for (const auto& page : pages)
        sizes.push_back(active && page.id == active->activePageId ? r.read(editorDocumentProvider).canvasSize
                                                                  : page.document.canvasSize);
    // Sizes and origins follow the page order, so the index of the page also picks its origin.
    return stackedPageOrigins(sizes)[static_cast<size_t>(found - pages.begin())];
}

void DocumentSessionManager::recomputeActivePageOriginForModeChange() {
    const auto* active = state().activeOrNull();
    if (!active) return;
    auto& r = ref();
    const auto origin = pageOrigin(active->pages, active->activePageId);
    auto& viewport = r.notifier(viewportProvider);
    // With several pages outside studio spread the view moves to the active page even when its
    // origin has not changed; otherwise the origin is set only if it differs.
    if (!viewport.state().studioSpread && active->pages.size() > 1) {
        viewport.focusPageAnimated(origin, r.read(editorDocumentProvider).canvasSize);
        return;
    }
    if (origin != viewport.state().activePageOrigin) viewport.setActivePageOrigin(origin);
}

void DocumentSessionManager::onCanvasSizeChanged() {
    const auto* active = state().activeOrNull();
    // A single page has no neighbours to be stacked with, so resizing it needs no new origin.
    // Unlike a mode change, a resize sets the origin without animation.
    if (!active || active->activePageId.empty() || active->pages.size() < 2) return;
    const auto origin = pageOrigin(active->pages, active->activePageId);
    auto& viewport = ref().notifier(viewportProvider);
    if (origin != viewport.state().activePageOrigin) viewport.setActivePageOrigin(origin);
}

void DocumentSessionManager::focusPageForHistory(const std::string& pageId) {
    const auto* active = state().activeOrNull();
    // The page is already live, so a swap would only end open edits for nothing.
    if (!active || active->activePageId == pageId) return;
    if (std::none_of(active->pages.begin(), active->pages.end(), [&](const PageState& p) { return p.id == pageId; }))
        return;
    // Neither settles previews through capture nor animates the view; switchPage does the first
    // and leaves the second to its caller.
    swapPage(*active, pageId, false, false);
}

void DocumentSessionManager::switchPage(const std::string& pageId, bool reveal) {
    const auto* active = state().activeOrNull();
    if (!active || active->activePageId == pageId) return;
    if (std::none_of(active->pages.begin(), active->pages.end(), [&](const PageState& p) { return p.id == pageId; }))
        return;
    swapPage(*active, pageId, true, reveal);
}

void DocumentSessionManager::swapPage(const DocumentSession& sessionRef, const std::string& pageId,
                                      bool reconcileSessions, bool reveal) {
    const auto session = sessionRef;  // the list is replaced below
    auto& r = ref();
    cancelAiEditing();
    // Called on its own because capture settles previews, liquify among them, only when
    // reconcileSessions is true.
    commitActiveLiquifySession();
    // No operation opens a warp, puppet or perspective-warp edit, so there is nothing to cancel.
    const auto captured = capture(session.id, reconcileSessions);
    auto target =
        std::find_if(captured.pages.begin(), captured.pages.end(), [&](const PageState& p) { return p.id == pageId; });
    if (target == captured.pages.end()) return;
    const auto targetPage = *target;
    // The captured session is stored with the new active id, so the page being left keeps its live
    // edits. It goes in before the holders change, so that the list already names the target page.
    replaceStored(captured.copyWith(pageId));
    // True makes this call set the document, which hydrate would otherwise do. The undo stacks are
    // left alone, as they belong to the session and not to a page.
    hydratePage(targetPage, session.id, true);
    // Worked out only now because pageOrigin takes the active page's size from the live document,
    // and both have just moved to the target.
    const auto origin = pageOrigin(captured.pages, pageId);
    auto& viewport = r.notifier(viewportProvider);
    if (origin == viewport.state().activePageOrigin) return;
    if (reveal)
        viewport.focusPageAnimated(origin, targetPage.document.canvasSize);
    else
        viewport.setActivePageOrigin(origin);
}

// --- autosave ----------------------------------------------------------------------------------

Task<void> DocumentSessionManager::autosaveActive() {
    auto& r = ref();
    // Copied by value because writeAutosave is used after the wait, when the provider may hold
    // other services.
    const auto services = r.read(sessionServicesProvider);
    if (services.awaitPendingBakes) {
        auto wait = services.awaitPendingBakes();
        co_await wait;
    }
    // Tested after the wait, so a save or a new preview in the meantime counts. An open preview
    // puts the autosave off instead of being settled by it.
    if (hasActivePreviewSession() || !r.read(projectProvider).isDirty) co_return;
    const auto active = state().activeId;
    if (!active) co_return;
    const auto page = captureActive();
    auto pagesNow = pages();
    // The stored pages can lag behind the live document, so the active one is replaced with the
    // page just captured.
    for (auto& each : pagesNow)
        if (each.id == page.id) each = page;
    // One layer on one page is enough for a write: layer counts of 0, 0 and 1 are saved, while 0,
    // 0 and 0 are skipped.
    if (std::all_of(pagesNow.begin(), pagesNow.end(), [](const PageState& p) { return p.document.layers.empty(); }))
        co_return;
    if (!services.writeAutosave) {
        logWarning("sessions", "autosave skipped: no project file service");
        co_return;
    }
    auto write = services.writeAutosave(AutosavePayload{*active, page.document, std::move(pagesNow)});
    co_await write;
}

}  // namespace vd
