// The reimagine session's baseline and cancel actions, the AI panel state and the studio launch.
#include "state/studio/appicon_reimagine_session.h"
#include "state/studio/appicon_ai_panel.h"
#include "state/studio/appicon_backdrop_resolution.h"
#include "state/studio/appicon_studio_controller.h"
#include "state/studio/appicon_studio_launch.h"

#include <gtest/gtest.h>

namespace vd {
namespace {

// A layer of a named kind with nothing of its own, enough to stand in a list.
class StubLayer : public EditorLayerKind<StubLayer> {
  public:
    StubLayer(std::string kind, LayerCommon common) : EditorLayerKind(std::move(common)), _kind(std::move(kind)) {}
    // The view points into _kind, so it is valid only as long as the layer lives.
    std::string_view kindName() const override { return _kind; }
    void render(Canvas&, const LayerRenderContext&) const override {}

  protected:
    // Adds nothing to the comparison, not even the kind. The constant hash below fits this, since
    // equal layers must hash alike.
    bool equalsOwn(const EditorLayer&) const override { return true; }
    size_t hashOwn() const override { return 0; }

  private:
    std::string _kind;
};

// Each call makes a new object, so comparing pointers tells a saved layer from another one with
// the same id. An empty name falls back to the id.
LayerPtr layer(const std::string& id, const std::string& name = "", const std::string& kind = "image") {
    LayerCommon common;
    common.id = id;
    common.name = name.empty() ? id : name;
    return std::make_shared<StubLayer>(kind, common);
}

std::vector<std::string> idsOf(const std::vector<LayerPtr>& layers) {
    std::vector<std::string> ids;
    for (const LayerPtr& l : layers) ids.push_back(l->id());
    return ids;
}

// A document held by the test and exposed through the seam.
struct Fixture {
    // Declared before the container, so the list outlives the overrides that read and write it.
    std::vector<LayerPtr> document;
    int replaced = 0;
    // Both lambdas capture this, so a Fixture must stay where it was built; a copy or move would
    // leave them pointing at the old one. Reading hands out a copy of the list, and each write is
    // counted.
    ProviderContainer container{{activeDocumentLayersProvider.overrideWithValue(
        ActiveDocumentLayers{[this] { return std::optional<std::vector<LayerPtr>>(document); },
                             [this](std::vector<LayerPtr> layers) {
                                 document = std::move(layers);
                                 ++replaced;
                             }})}};
};

// A circle differs from the squircle the studio is started with below, so a restored design can be
// recognised.
AppIconDesignState roundDesign() {
    AppIconDesignState design;
    design.maskPreview = AppIconMaskKind::circle;
    return design;
}

TEST(AppIconReimagineSession, BaselineDropsTileGroupsRestoresBaseLayersAndReinsertsRemoved) {
    AppIconReimagineSession session;
    LayerPtr savedArt = layer("art", "Art before");
    // No layer in the current list has the id "badge", so this one must not turn up in the
    // baseline.
    session.baseLayers = {savedArt, layer("badge", "Badge before")};
    session.removedLayers = {{0, layer("shadow")}, {12, layer("glow")}};
    // Dropping the two groups leaves bg, art, tile-img. The saved "art" takes the place of the
    // current one, "shadow" goes in at 0, and "glow", asked for at 12, lands at the end.
    const std::vector<LayerPtr> now{layer("bg"), layer("t", "Tile", "group"), layer("art"),
                                    layer("b", "Border", "group"), layer("tile-img", "Tile", "image")};
    const std::vector<LayerPtr> baseline = appIconLayersAtBaseline(now, session);
    // An index past the end goes back at the end; a "Tile" that is no group stays.
    EXPECT_EQ(idsOf(baseline), (std::vector<std::string>{"shadow", "bg", "art", "tile-img", "glow"}));
    // Compares pointers: the baseline holds the saved layer itself, not the current one with the
    // same id.
    EXPECT_EQ(baseline[2], savedArt);
}

TEST(AppIconReimagineSession, CancellingAPreviewRestoresOnceAndKeepsTheSession) {
    Fixture f;
    f.document = {layer("bg"), layer("t", "Tile", "group")};
    f.container.notifier(appIconStudioProvider).start(AppIconBorder{}, AppIconMaskKind::squircle, "s1");
    AppIconReimagineSession session;
    session.baseDesign = roundDesign();
    session.preview = AppIconReimaginePreview{"concept-1"};
    f.container.notifier(appIconReimagineProvider).begin(session);

    // Takes the tile group out of the document, puts the session's base design back into the
    // studio and clears the preview, but leaves the session in place.
    cancelAppIconReimaginePreview(f.container);
    EXPECT_EQ(idsOf(f.document), std::vector<std::string>{"bg"});
    EXPECT_EQ(f.container.read(appIconStudioProvider).maskPreview, AppIconMaskKind::circle);
    ASSERT_TRUE(f.container.read(appIconReimagineProvider).has_value());
    EXPECT_FALSE(f.container.read(appIconReimagineProvider)->preview.has_value());

    // A second restore would drop this group too, so its survival shows that nothing was written.
    f.document.push_back(layer("t2", "Tile", "group"));
    cancelAppIconReimaginePreview(f.container);  // no preview now: nothing happens
    EXPECT_EQ(f.replaced, 1);
    EXPECT_EQ(f.document.size(), 2u);

    // Ends the session itself, even though its preview has already been cancelled.
    cancelAppIconReimagineSession(f.container);
    EXPECT_FALSE(f.container.read(appIconReimagineProvider).has_value());
}

TEST(AppIconReimagineSession, SetPreviewNeedsASessionAndRestoreAndEndAlwaysEnds) {
    ProviderContainer container;
    auto& holder = container.notifier(appIconReimagineProvider);
    // With no session to hold it, the preview is ignored and no session is created.
    holder.setPreview(AppIconReimaginePreview{"x"});
    EXPECT_FALSE(container.read(appIconReimagineProvider).has_value());

    int ended = 0, replaced = 0, designs = 0;
    AppIconReimagineSession withoutPreview;
    // Without a preview there is nothing to undo: only the end callback runs, and neither layers
    // nor design are written.
    restoreAndEndAppIconReimagineSession(
        {layer("a")}, [&] { ++ended; }, [&](std::vector<LayerPtr>) { ++replaced; }, withoutPreview,
        [&](const AppIconDesignState&) { ++designs; });
    EXPECT_EQ(std::tie(ended, replaced, designs), std::make_tuple(1, 0, 0));
    const AppIconReimagineSession withPreview = withoutPreview.copyWith(roundDesign(), AppIconReimaginePreview{"c"});
    // With a preview all three callbacks run. The counters carry on from the first call, so ended
    // goes from 1 to 2 and the others from 0 to 1. The design is counted only if it equals the
    // session's base design.
    restoreAndEndAppIconReimagineSession(
        {layer("a")}, [&] { ++ended; }, [&](std::vector<LayerPtr>) { ++replaced; }, withPreview,
        [&](const AppIconDesignState& design) { designs += design == roundDesign(); });
    EXPECT_EQ(std::tie(ended, replaced, designs), std::make_tuple(2, 1, 1));
    // With the third argument true the copy has no preview, although withPreview has one.
    EXPECT_FALSE(withPreview.copyWith(std::nullopt, std::nullopt, true).preview.has_value());
}

TEST(AppIconAiPanel, LooksTabAndClosing) {
    std::vector<std::string> closed;
    ProviderContainer container{
        {floatingPanelCloserProvider.overrideWithValue([&closed](const std::string& id) { closed.push_back(id); })}};
    EXPECT_TRUE(appIconLooksTabShown(container));  // no tab shown yet
    container.notifier(appIconAiShownTabProvider).set(AppIconAiTab::create);
    EXPECT_FALSE(appIconLooksTabShown(container));
    container.notifier(appIconAiShownTabProvider).set(AppIconAiTab::looks);
    EXPECT_TRUE(appIconLooksTabShown(container));

    container.notifier(appIconAiPanelOpenProvider).set(true);
    // Closing does two things: it sets the open flag to false and passes the panel's id to the
    // floating panel closer, once.
    AppIconAiPanel::close(container);
    EXPECT_FALSE(container.read(appIconAiPanelOpenProvider));
    EXPECT_EQ(closed, std::vector<std::string>{"appicon-ai"});
}

TEST(AppIconStudioLaunch, OpensARandomDocumentAndStartsTheStudioOnIt) {
    // The service lambdas capture these locals by reference, so they are declared before the
    // container that holds the services.
    std::vector<std::string> calls;
    std::optional<int64_t> seenSeed;
    AppIconStudioLaunchServices services;
    services.recordFeatureUse = [&](const std::string& feature) { calls.push_back("feature " + feature); };
    services.openRandomDocument = [&](std::optional<int64_t> seed) {
        calls.push_back("open");
        seenSeed = seed;
        RandomAppIconDesign design;
        // The enabled border and the rounded mask are checked in the studio state below, which
        // shows that the opened document's design is passed on.
        design.border.enabled = true;
        design.maskKind = AppIconMaskKind::roundedRect;
        return std::make_pair(std::string("session-7"), design);
    };
    services.fitViewport = [&] { calls.push_back("fit"); };
    ProviderContainer container{{appIconStudioLaunchServicesProvider.overrideWithValue(services)}};

    // The id the opener returns is both the return value and the session the studio starts on. The
    // feature is recorded before the document is opened, and the viewport is fitted after it.
    EXPECT_EQ(openRandomAppIconStudioIn(container, 42), "session-7");
    EXPECT_EQ(calls, (std::vector<std::string>{"feature appicon_studio", "open", "fit"}));
    EXPECT_EQ(seenSeed, 42);
    const AppIconStudioState& studio = container.read(appIconStudioProvider);
    EXPECT_TRUE(studio.isActiveOn("session-7"));
    EXPECT_TRUE(studio.border.enabled);
    EXPECT_EQ(studio.maskPreview, AppIconMaskKind::roundedRect);
    EXPECT_FALSE(studio.showcase.has_value());

    // No launch services are supplied to this container, so the call throws instead of opening
    // anything.
    ProviderContainer bare;
    EXPECT_THROW(openRandomAppIconStudioIn(bare), std::logic_error);
}

TEST(AppIconBackdropResolution, ReadsTheStudioBackdropAndTheCheckerPreference) {
    // The preference picks the two checker colours expected below; the kind comes from the studio
    // state and the theme colour from the argument.
    ProviderContainer container{{checkerPresetIdProvider.overrideWithValue("mocha")}};
    AppIconStudioStart start;
    start.backdrop.kind = AppIconBackdropKind::checker;
    container.notifier(appIconStudioProvider).start(AppIconBorder{}, AppIconMaskKind::squircle, "s", start);
    const ResolvedAppIconBackdrop resolved = resolveAppIconBackdropWith(container, 0xFF101010u);
    EXPECT_EQ(resolved.kind, AppIconBackdropKind::checker);
    EXPECT_EQ(resolved.themeColor, 0xFF101010u);
    EXPECT_EQ(resolved.checkerLight, 0xFF5C4B4Bu);
    EXPECT_EQ(resolved.checkerDark, 0xFF3E2F2Fu);
}

}  // namespace
}  // namespace vd
