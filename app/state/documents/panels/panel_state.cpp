/*
 * Captures and moves the before images of compare mode, undoes the visibility changes of layer
 * solo and hashes the layer filter. The image store sits in one process-wide slot; while that is
 * empty, the compare methods do nothing. Keys come from the session and page active at the time of
 * the call, so a page remap reaches an earlier capture only if the same two are active again.
 */
#include "state/documents/panels/panel_state.h"

#include "framework/values/hash_combine.h"
#include "state/documents/document/editor_document_notifier.h"
#include "state/documents/session_seams/active_session_seams.h"

namespace vd {

const NotifierProvider<CompareModeNotifier> compareModeProvider;
const NotifierProvider<LayerSoloNotifier> layerSoloProvider;
const NotifierProvider<LayerFxExpandedNotifier> layerFxExpandedProvider;
const NotifierProvider<LayerFilterNotifier> layerFilterProvider;
const NotifierProvider<PanelFlyoutNotifier> panelFlyoutProvider;
const NotifierProvider<PanelSeamHoverNotifier> panelSeamHoverProvider;
const NotifierProvider<CursorPositionNotifier> cursorPositionProvider;
const NotifierProvider<SelectedExportSliceId> selectedExportSliceIdProvider;

namespace {

// The local static is created on first use, so the slot can be filled during static initialization
// of another source file.
std::shared_ptr<CompareBeforeImages>& installedImages() {
    static std::shared_ptr<CompareBeforeImages> images;
    return images;
}

}  // namespace

void setCompareBeforeImages(std::shared_ptr<CompareBeforeImages> images) {
    installedImages() = std::move(images);
}

void CompareModeNotifier::markCurrentAsBefore() {
    const auto& session = ref().read(activeDocumentSessionIdProvider);
    const auto& page = ref().read(activePageIdProvider);
    const auto& images = installedImages();
    if (!session || !page || !images) return;
    // Session "s1" and page "p2" give the key "s1|p2"; remap must build it the same way to find
    // the image.
    images->capture(*session + "|" + *page, ref().read(editorDocumentProvider));
}

void CompareModeNotifier::followCanvasRemap(const std::optional<CanvasRemap>& remap) {
    if (!remap) {
        markCurrentAsBefore();
        return;
    }
    const auto& session = ref().read(activeDocumentSessionIdProvider);
    const auto& images = installedImages();
    if (!session || !images) return;
    // A whole-session remap needs no active page, while a page remap without one does nothing.
    if (remap->wholeSession) {
        images->remapSession(*session, remap->matrix);
    } else if (const auto& page = ref().read(activePageIdProvider)) {
        images->remap(*session + "|" + *page, remap->matrix);
    }
}

void LayerSoloNotifier::restoreAndClear() {
    if (!state().soloedLayerId) return;
    const auto saved = state().visibilityBefore;
    ref().notifier(editorDocumentProvider).applyVisibility([&saved](const EditorLayer& layer) -> std::optional<bool> {
        const auto found = saved.find(layer.id());
        if (found == saved.end()) return std::nullopt;
        return found->second;
    });
    // Cleared last, because the state holds the saved visibilities that the document is restored
    // from.
    setState({});
}

// Adding the kind hashes makes the set's iteration order irrelevant, as equality requires: {a, b}
// and {b, a} both give h(a) + h(b). Overflow wraps around and does no harm.
size_t LayerFilterQuery::hash() const {
    size_t kindsHash = 0;
    for (const auto& kind : kinds) kindsHash += std::hash<std::string>{}(kind);
    return hashCombine(std::hash<std::string>{}(text), kindsHash);
}

}  // namespace vd
