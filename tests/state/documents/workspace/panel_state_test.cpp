/*
 * Tests the state behind several panels: the canvas display mode, layer solo, compare mode, layer
 * filters and expanded effects. Most tests set up a provider container, act on a holder and read
 * back its state, the document or the calls it made. The display mode depends on the event loop,
 * because its stored flag is applied only after the first read. Compare mode reports to an image
 * store that is installed outside the container, so that test has to remove it at the end.
 */
#include "state/documents/panels/panel_state.h"
#include "core/config/preference_store_provider.h"
#include "framework/prefs/memory_preference_store.h"
#include "layers/migration/legacy_text_box.h"
#include "state/documents/document/editor_document_notifier.h"
#include "state/documents/panels/canvas_display_mode.h"
#include "state/documents/session_seams/active_session_seams.h"

#include <QCoreApplication>

#include <gtest/gtest.h>

namespace vd {
namespace {

TEST(CanvasDisplayMode, StoredFlagArrivesAfterTheFirstReadOnlyWhileTheHolderLives) {
    const struct {
        std::optional<bool> stored;
        CanvasDisplayMode expected;
    } cases[] = {{std::nullopt, CanvasDisplayMode::scrollAllPages},
                 {true, CanvasDisplayMode::singlePage},
                 {false, CanvasDisplayMode::scrollAllPages}};
    // A new store and container for each case keep one stored flag from reaching the next. Only
    // the true case ends on a value other than the initial one, so it alone shows the late update.
    for (const auto& c : cases) {
        auto prefs = std::make_shared<MemoryPreferenceStore>();
        if (c.stored) prefs->setBool(CanvasDisplayModeNotifier::preferenceKey, *c.stored);
        ProviderContainer container{{preferenceStoreProvider.overrideWithValue(prefs)}};
        EXPECT_EQ(container.read(canvasDisplayModeProvider), CanvasDisplayMode::scrollAllPages);
        // Runs the queued read of the preference. Until then the holder answers scrollAllPages,
        // even when true is stored.
        QCoreApplication::processEvents();
        EXPECT_EQ(container.read(canvasDisplayModeProvider), c.expected);
    }

    auto prefs = std::make_shared<MemoryPreferenceStore>();
    prefs->setBool(CanvasDisplayModeNotifier::preferenceKey, true);
    {
        // The container goes away before any event is processed, so the read started here is still
        // pending when its holder is disposed.
        ProviderContainer container{{preferenceStoreProvider.overrideWithValue(prefs)}};
        container.read(canvasDisplayModeProvider);
    }
    QCoreApplication::processEvents();  // the read lands after disposal and changes nothing
}

// A layer with nothing of its own to compare. Since equalsOwn is true for every layer, hashOwn
// must be a constant, or equal layers could hash differently.
class Leaf : public EditorLayerKind<Leaf> {
  public:
    Leaf(std::string id, bool visible) : EditorLayerKind(LayerCommon{.id = std::move(id), .isVisible = visible}) {}
    std::string_view kindName() const override { return "image"; }
    void render(Canvas&, const LayerRenderContext&) const override {}

  private:
    bool equalsOwn(const EditorLayer&) const override { return true; }
    size_t hashOwn() const override { return 0; }
};

TEST(LayerSolo, RestoresSavedVisibilityAndLeavesNewLayersAlone) {
    ProviderContainer container;
    auto& document = container.notifier(editorDocumentProvider);
    EditorDocumentState state;
    // The layers cover three cases: the soloed one, one hidden since the solo began, and one that
    // the saved visibility does not know.
    state.layers = {std::make_shared<Leaf>("solo", true), std::make_shared<Leaf>("hidden", false),
                    std::make_shared<Leaf>("added", false)};
    document.setState(state);
    auto& solo = container.notifier(layerSoloProvider);

    solo.restoreAndClear();  // solo off: the document is untouched
    EXPECT_EQ(container.read(editorDocumentProvider).layers, state.layers);

    // The saved map says that hidden was visible, so restoring turns it from false to true. The
    // layer added has no entry and must stay false.
    solo.setState(LayerSoloState{"solo", {{"solo", true}, {"hidden", true}}});
    solo.restoreAndClear();
    const auto& layers = container.read(editorDocumentProvider).layers;
    EXPECT_TRUE(layers[1]->isVisible());
    EXPECT_FALSE(layers[2]->isVisible());
    EXPECT_EQ(container.read(layerSoloProvider), LayerSoloState{});
}

// Puts all three kinds of call into one list, so a single comparison checks their order, their
// number and their keys.
struct RecordingImages : CompareBeforeImages {
    void capture(const std::string& key, const EditorDocumentState&) override { calls.push_back("capture " + key); }
    void remap(const std::string& key, const glm::dmat4&) override { calls.push_back("remap " + key); }
    void remapSession(const std::string& id, const glm::dmat4&) override { calls.push_back("session " + id); }
    std::vector<std::string> calls;
};

TEST(CompareMode, BeforeImagesFollowTheActiveSessionAndPage) {
    auto images = std::make_shared<RecordingImages>();
    setCompareBeforeImages(images);
    {
        // This container names no active session or page, so there is no key to file an image
        // under and neither call may reach the store.
        ProviderContainer none;
        none.notifier(compareModeProvider).followCanvasRemap(std::nullopt);
        none.notifier(compareModeProvider).followCanvasRemap(CanvasRemap{true});
        EXPECT_TRUE(images->calls.empty());
    }
    ProviderContainer container{{activeDocumentSessionIdProvider.overrideWithValue(std::string("s1")),
                                 activePageIdProvider.overrideWithValue(std::string("p2"))}};
    auto& compare = container.notifier(compareModeProvider);
    // No remap means a fresh capture for the page, CanvasRemap{true} remaps the whole session by
    // its id, and CanvasRemap{false} remaps just the page. Page keys join session and page with a
    // bar, as in s1|p2.
    compare.followCanvasRemap(std::nullopt);
    compare.followCanvasRemap(CanvasRemap{true});
    compare.followCanvasRemap(CanvasRemap{false});
    EXPECT_EQ(images->calls, (std::vector<std::string>{"capture s1|p2", "session s1", "remap s1|p2"}));
    // The store is shared by all containers, so it is removed before another test can record into
    // it.
    setCompareBeforeImages(nullptr);
}

TEST(PanelHolders, FilterQueriesIgnoreKindOrderAndEmptyClearIsSilent) {
    // The same three kinds in a different order. Equal queries must also hash alike, so the hash
    // may not depend on the order.
    LayerFilterQuery a{"x", {"text", "image", "group"}}, b{"x", {"group", "image", "text"}};
    EXPECT_EQ(a, b);
    EXPECT_EQ(a.hash(), b.hash());

    ProviderContainer container;
    int notified = 0;
    // The subscription is kept in a variable so that listening lasts for the whole test.
    auto subscription = container.listen(layerFxExpandedProvider, [&](const std::set<std::string>&) { ++notified; });
    container.notifier(layerFxExpandedProvider).clear();
    EXPECT_EQ(notified, 0);
    container.notifier(layerFxExpandedProvider).setState({"a"});
    container.notifier(layerFxExpandedProvider).clear();
    // One notification for setting the entry and one for clearing it; the earlier clear of an
    // empty set added none.
    EXPECT_EQ(notified, 2);
}

}  // namespace
}  // namespace vd
