/*
 * Checks the viewport from its arithmetic up to its live holder. The first tests call the fit
 * function on plain states and compare zoom and pan with worked numbers. The holder tests then
 * restore, refit and animate through a container, with a fake animator that delivers its end state
 * only when told to. The last test covers the studio frame's manifest entry and the width of a
 * spread.
 */
#include "state/documents/document/editor_document_notifier.h"
#include "state/documents/viewport/viewport_notifier.h"

#include <gtest/gtest.h>

#include <cmath>

namespace vd {
namespace {

// A null argument to copyWith keeps the field as it is, so only the pane size is set here.
ViewportState pane(double width, double height) {
    return ViewportState{}.copyWith(std::nullopt, std::nullopt, QSizeF(width, height));
}

TEST(ViewportFit, FitsTheCanvasWithTheMarginAndClampsTheZoom) {
    const auto fitted = fittedFor(pane(1000, 800), QSizeF(1920, 1080), ViewportFitScope::activePage);
    // The tighter axis decides: 1000/1920 is 0.521 and 800/1080 is 0.741, so width wins and is
    // scaled by the margin factor 0.832.
    EXPECT_DOUBLE_EQ(fitted.zoom, 1000.0 / 1920.0 * 0.832);
    EXPECT_NEAR(fitted.zoom, 0.43333, 1e-5);
    // The pan is minus half the canvas, in canvas units, so the zoom does not enter into it.
    EXPECT_EQ(fitted.pan, QPointF(-960, -540));

    // Unclamped, the zoom would be 5000 * 0.832 = 4160 here and about 0.000008 in the next check,
    // so the limits 64 and 0.01 apply.
    EXPECT_EQ(fittedFor(pane(5000, 5000), QSizeF(1, 1), ViewportFitScope::activePage).zoom, 64);
    EXPECT_EQ(fittedFor(pane(1, 1), QSizeF(100000, 100000), ViewportFitScope::activePage).zoom, 0.01);

    // Nothing to fit: the state comes back unchanged.
    const auto unlaid = ViewportState{}.copyWith(QPointF(3, 4));
    EXPECT_EQ(fittedFor(unlaid, QSizeF(100, 100), ViewportFitScope::activePage), unlaid);
    // A canvas of zero width would mean dividing by zero, so the state must come back as it was.
    EXPECT_EQ(fittedFor(pane(100, 100), QSizeF(0, 100), ViewportFitScope::activePage), pane(100, 100));
}

TEST(ViewportFit, OriginSpreadAndStudioFrame) {
    auto state = pane(1000, 800).copyWith(std::nullopt, std::nullopt, std::nullopt, std::nullopt, std::nullopt,
                                          QPointF(50, 170));
    // The page centre includes its origin: 50 + 100/2 = 100 and 170 + 50/2 = 195. Fitting all
    // pages leaves that origin out.
    EXPECT_EQ(fittedFor(state, QSizeF(100, 50), ViewportFitScope::activePage).pan, QPointF(-100, -195));
    EXPECT_EQ(fittedFor(state, QSizeF(100, 50), ViewportFitScope::allPages).pan, QPointF(-50, -25));

    // A spread of 3 frames of 1000 is shown 1160 wide.
    state =
        pane(1160, 10000)
            .copyWith(std::nullopt, std::nullopt, std::nullopt, std::nullopt, StudioSpread{1000.0 / 3, 3}, QPointF());
    const auto spread = fittedFor(state, QSizeF(1000, 100), ViewportFitScope::activePage);
    // The canvas is 1000 wide but the two gaps of 80 make the spread 1160, exactly the pane's
    // width, so only the margin factor remains.
    EXPECT_DOUBLE_EQ(spread.zoom, 0.832);
    EXPECT_EQ(spread.pan, QPointF(-580, -50));

    // With an active frame the fit centres that frame at its own scale.
    state =
        state.copyWith(std::nullopt, std::nullopt, std::nullopt, std::nullopt, StudioSpread{400, 3}, std::nullopt, 2);
    const auto framed = fittedFor(state, QSizeF(1200, 800), ViewportFitScope::activePage);
    // Frame 2 counts from zero and starts at 2 * (400 + 80) = 960. Half a frame more gives its
    // centre at 1160.
    EXPECT_EQ(framed.pan, QPointF(-(2 * 480 + 200), -400));
    // One frame is fitted, not the spread: 1160/400 = 2.9 is less than 10000/800 = 12.5, so the
    // zoom is 2.9 * 0.832.
    EXPECT_DOUBLE_EQ(framed.zoom, 0.832 * std::min(1160.0 / 400, 10000.0 / 800));
    // Fitting all pages ignores the active frame and centres the full spread of 1200 + 160.
    EXPECT_EQ(fittedFor(state, QSizeF(1200, 800), ViewportFitScope::allPages).pan, QPointF(-(1200 + 160) / 2.0, -400));
}

TEST(ViewportState, CopyEqualityAndHash) {
    const auto origin = ViewportState{}.copyWith(std::nullopt, std::nullopt, std::nullopt, std::nullopt, std::nullopt,
                                                 QPointF(5, 5), std::nullopt, std::nullopt, false, true);
    // With the last flag set, the origin passed in the same call is dropped and the default
    // remains.
    EXPECT_EQ(origin.activePageOrigin, QPointF());
    ViewportState a, b;
    b.studioWorkingFrame = 1;
    EXPECT_NE(a, b);
    // Negative and positive zero compare equal but differ in their bits, so a hash over the raw
    // bits would break the match with equality.
    b = a.copyWith(QPointF(-0.0, 0.0));
    EXPECT_EQ(a, b);
    EXPECT_EQ(a.hash(), b.hash());
    // NaN is unequal to itself, so the state must be too; a shortcut for comparing an object with
    // itself would fail here.
    a.zoom = std::nan("");
    EXPECT_NE(a, a);
    EXPECT_EQ(toString(ZoomMode::fitToScreen), "ZoomMode.fitToScreen");
}

// Records what the holder asks of the animator and lets the test play frames.
class FakeAnimator : public ViewportAnimator {
  public:
    explicit FakeAnimator(ViewportSetter setter, int& animations) : setter(std::move(setter)), animations(animations) {}
    void animate(const ViewportState& start, const ViewportState& to) override {
        ++animations;
        from = start;
        running = to;
    }
    // Drops the target without calling the setter, so a later finish has nothing to deliver.
    void stop() override { running.reset(); }
    std::optional<ViewportState> target() const override { return running; }
    void dispose() override { stop(); }
    void finish() {
        if (auto end = running) {
            // The target is cleared before the setter runs, so a holder that asks for it during
            // the update sees no running animation.
            running.reset();
            setter(*end);
        }
    }

    ViewportSetter setter;
    int& animations;
    std::optional<ViewportState> from, running;
};

class ViewportHolderTest : public ::testing::Test {
  protected:
    ViewportHolderTest() {
        setViewportAnimatorFactory([this](ViewportSetter setter) {
            auto animator = std::make_unique<FakeAnimator>(std::move(setter), animations);
            // The caller owns the animator; this raw pointer is valid only while the holder keeps
            // it.
            last = animator.get();
            return animator;
        });
    }
    // The factory captures this fixture and is set outside the container, so it must not stay
    // installed after the test.
    ~ViewportHolderTest() override { setViewportAnimatorFactory(nullptr); }

    ProviderContainer container;
    int animations = 0;
    FakeAnimator* last = nullptr;
};

TEST_F(ViewportHolderTest, RestoreKeepsTheSavedViewOnlyForTheSamePane) {
    auto& viewport = container.notifier(viewportProvider);
    const auto saved = pane(1000, 800).copyWith(QPointF(-7, -9), 2.0);
    viewport.restore(saved, QSizeF(1000, 800));
    EXPECT_EQ(container.read(viewportProvider), saved);

    viewport.restore(saved, QSizeF(500, 400));  // another pane: refit to the blank document
    EXPECT_EQ(container.read(viewportProvider).pan, QPointF(-960, -540));
    // The blank document is 1920 by 1080, and 500/1920 = 0.260 is less than 400/1080 = 0.370, so
    // width decides again.
    EXPECT_DOUBLE_EQ(container.read(viewportProvider).zoom, 500.0 / 1920 * 0.832);

    // A canvas size change of the document refits at once.
    auto& document = container.notifier(editorDocumentProvider);
    document.setState(document.state().copyWith(std::nullopt, QSizeF(100, 100)));
    EXPECT_EQ(container.read(viewportProvider).pan, QPointF(-50, -50));
}

TEST_F(ViewportHolderTest, AnimatedFocusChainsFromTheRunningTarget) {
    auto& viewport = container.notifier(viewportProvider);
    viewport.restore(pane(1000, 800), QSizeF(1000, 800));
    // An empty page at the origin gives pan and origin zero, which the restored state already has,
    // so no animation may start.
    viewport.focusPageAnimated(QPointF(0, 0), QSizeF(0, 0));  // equal to the current state
    EXPECT_EQ(animations, 0);

    viewport.focusPageAnimated(QPointF(0, 100), QSizeF(200, 100));
    ASSERT_EQ(animations, 1);
    // The target centres the page: 0 + 200/2 = 100 across and 100 + 100/2 = 150 down.
    EXPECT_EQ(last->running->pan, QPointF(-100, -150));
    // The first animation has not finished, so this focus has to build on its target and start a
    // second one.
    viewport.focusPageAnimated(QPointF(0, 300), QSizeF(200, 100));
    EXPECT_EQ(animations, 2);
    EXPECT_EQ(last->running->activePageOrigin, QPointF(0, 300));

    // An immediate change ends the animation; its later frames change nothing.
    viewport.setActivePageOrigin(QPointF(1, 1));
    last->finish();
    EXPECT_EQ(container.read(viewportProvider).activePageOrigin, QPointF(1, 1));
}

TEST(StudioFrame, ManifestEntryAndSpreadWidth) {
    EXPECT_EQ(studioFrameMetaJson(StudioFrameState{}).dump(),
              R"({"deviceId":"iphone_6_9","frameCount":3,"spacing":80.0})");
    EXPECT_EQ(StudioFrameLayout::standard().device.width, 1320);
    const struct {
        int frames;
        double width;
    } cases[] = {{3, 1160}, {1, 1000}, {0, 1000}, {-5, 1000}};
    // Each gap adds 80, so 3 frames give 1000 + 160. For 0 or -5 frames the same sum would shrink
    // the width to 920 or 520, so counts below two keep it unchanged.
    for (const auto& c : cases) EXPECT_EQ((StudioSpread{500, c.frames}.displayWidthFor(1000)), c.width) << c.frames;

    StudioFrameState state;
    state.templateId = "local-1";
    setLocalStudioTemplateLookup([](const std::string& id) -> std::optional<Json> {
        if (id != "local-1") return std::nullopt;
        return Json{{"id", id}, {"previewImage", "x.png"}};
    });
    // Only the id goes into the manifest; the preview image returned by the lookup is left out.
    EXPECT_EQ(studioFrameMetaJson(state)["localTemplate"].dump(), R"({"id":"local-1"})");
    setLocalStudioTemplateLookup(nullptr);
}

}  // namespace
}  // namespace vd
