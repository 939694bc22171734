// The live viewport's icon: inputs that land after a render draw it again, and a borrower that asks
// for the current icon gets it once the icon of the design as it is now is on the driver, or hears
// why it cannot be drawn.
#include "fake_showcase_backend_fixture.h"
#include "ui/showcase/screen/showcase_viewport.h"

#include "framework/providers/provider_container.h"
#include "layers/adjustments/tone_curve.h"
#include "engine/image/lut/lut_texture_cache.h"
#include "engine/image/lut/tone_curve_lut_cache.h"
#include "services/showcase/renderer/showcase_renderer.h"
#include "state/documents/document/editor_document_notifier.h"
#include "state/showcase/edit_scope/showcase_live_scene_registry.h"
#include "state/showcase/edit_scope/showcase_seed_seams.h"
#include "state/showcase/scene/showcase_scene_providers.h"

#include <gtest/gtest.h>

#include <QFuture>
#include <QImage>
#include <QTemporaryDir>
#include <QTest>

#include <deque>
#include <memory>
#include <stdexcept>

namespace vd {
namespace {

constexpr int kCapMs = 20000;

// Icon renders a test answers one by one: each waits for its gate, then paints or fails.
struct IconRenders {
    struct Pending {
        std::shared_ptr<OneShotGate> gate = std::make_shared<OneShotGate>();
        std::optional<std::string> failure;
    };
    int started = 0;
    int finished = 0;
    std::optional<std::string> failWith;
    bool held = false;
    std::deque<std::shared_ptr<Pending>> pending;

    ShowcaseIconRender render() {
        return [this](int size) -> Task<QImage> {
            ++started;
            auto next = std::make_shared<Pending>();
            next->failure = failWith;
            if (!held) next->gate->open();
            pending.push_back(next);
            co_await *next->gate;
            ++finished;
            if (next->failure) throw std::invalid_argument(*next->failure);
            QImage icon(size, size, QImage::Format_ARGB32_Premultiplied);
            icon.fill(Qt::red);
            co_return icon;
        };
    }
    void releaseAll() {
        for (const auto& one : std::exchange(pending, {})) one->gate->open();
    }
};

struct ViewportRig {
    IconRenders icons;
    std::unique_ptr<ProviderContainer> providers;
    std::unique_ptr<ShowcaseViewport> viewport;

    ViewportRig() {
        ShowcaseRenderer::setBackendFactoryForTesting([] { return std::make_unique<test::FakeShowcaseBackend>(); });
        ShowcaseRenderer::resetInstanceForTesting();
        providers = std::make_unique<ProviderContainer>(std::vector<Override>{
            showcaseReadyCatalogProvider.overrideWithValue(
                AsyncValue<ShowcaseAssetCatalog>::data(ShowcaseAssetCatalog(std::vector<ShowcaseCatalogEntry>{}))),
            showcaseAssetFetchProvider.overrideWithValue(ShowcaseAssetFetch(
                [](const std::string&) { return QtFuture::makeReadyFuture(ShowcaseAssetResult::notFound()); })),
            showcaseIconRenderProvider.overrideWithValue(icons.render()),
        });
        viewport = std::make_unique<ShowcaseViewport>(*providers);
        EXPECT_TRUE(QTest::qWaitFor([&] { return icons.finished >= 1; }, kCapMs)) << "the first icon";
    }
    ~ViewportRig() {
        icons.releaseAll();
        viewport.reset();
        providers.reset();
        ShowcaseRenderer::resetInstanceForTesting();
        ShowcaseRenderer::setBackendFactoryForTesting({});
    }

    void editDesign() {
        EditorDocumentState next = providers->read(editorDocumentProvider);
        next.name += "!";
        providers->notifier(editorDocumentProvider).setState(next);
    }
};

// The outcome of a wait for the current icon: "current", "went" or the failure's text.
struct IconWaitResult {
    bool done = false;
    std::string outcome;
};

Task<void> waitForCurrentIcon(ShowcaseLiveScene& scene, std::shared_ptr<IconWaitResult> result) {
    try {
        const bool current = co_await scene.currentIcon();
        result->outcome = current ? "current" : "went";
    } catch (const ShowcaseIconUnavailable& error) {
        result->outcome = error.what();
    }
    result->done = true;
}

// The live scene a borrower finds once its wait for `scene`'s icon answered.
Task<void> liveOnceItWent(ShowcaseLiveScene& scene, ShowcaseLiveScene*& live) {
    co_await scene.currentIcon();
    live = ShowcaseLiveSceneRegistry::instance().live();
}

TEST(ShowcaseViewportIconTest, LutPicturesAndToneCurveTablesThatLandLaterDrawTheIconAgain) {
    ViewportRig rig;
    const int before = rig.icons.started;

    ToneCurves curves;
    curves.rgb.points = {{0.0, 0.0}, {0.5, 0.8}, {1.0, 1.0}};
    ToneCurveLutCache::instance().request("viewport-icon-test", curves);
    EXPECT_TRUE(QTest::qWaitFor([&] { return rig.icons.started > before; }, kCapMs))
        << "a tone-curve table that landed draws the icon again";

    QTemporaryDir folder;
    const QString lut = folder.filePath(QStringLiteral("lut.png"));
    QImage(64, 8, QImage::Format_RGB32).save(lut);
    LutTextureCache::instance().setBuiltInLuts([lut](std::string_view id) -> std::optional<QString> {
        if (id == "viewport-icon-test") return lut;
        return std::nullopt;
    });
    const int afterCurves = rig.icons.started;
    LutTextureCache::instance().requestLoad("viewport-icon-test");
    EXPECT_TRUE(QTest::qWaitFor([&] { return rig.icons.started > afterCurves; }, kCapMs))
        << "a LUT picture that landed draws the icon again";
    LutTextureCache::instance().setBuiltInLuts({});
    ToneCurveLutCache::instance().remove("viewport-icon-test");
}

TEST(ShowcaseViewportIconTest, AWaitForTheCurrentIconDrawsAnEditAtOnceAndAnswersOnceItLanded) {
    ViewportRig rig;
    // Current already: answered at once.
    auto idle = std::make_shared<IconWaitResult>();
    Task<void> idleWait = waitForCurrentIcon(*rig.viewport, idle);
    EXPECT_TRUE(QTest::qWaitFor([&] { return idle->done; }, kCapMs));
    EXPECT_EQ(idle->outcome, "current");

    rig.icons.held = true;
    rig.editDesign();
    const int before = rig.icons.started;
    auto waited = std::make_shared<IconWaitResult>();
    Task<void> wait = waitForCurrentIcon(*rig.viewport, waited);
    EXPECT_EQ(rig.icons.started, before + 1) << "the edit is drawn without the edit pause";
    // Inputs that land while it is drawn do not drop it; they are drawn once it has landed.
    rig.providers->notifier(editorDocumentProvider).setName("again");
    EXPECT_EQ(rig.icons.started, before + 1);
    QTest::qWait(50);
    EXPECT_FALSE(waited->done);
    rig.icons.held = false;
    rig.icons.releaseAll();
    EXPECT_TRUE(QTest::qWaitFor([&] { return rig.icons.started == before + 2; }, kCapMs));
    EXPECT_TRUE(QTest::qWaitFor([&] { return waited->done; }, kCapMs));
    EXPECT_EQ(waited->outcome, "current");
    EXPECT_EQ(rig.icons.finished, rig.icons.started);
}

TEST(ShowcaseViewportIconTest, AWaitHearsWhyTheIconCannotBeDrawnOrThatTheViewportWent) {
    ViewportRig rig;
    rig.icons.failWith = "Flatten needs a canvas with a positive size";
    rig.editDesign();
    auto failed = std::make_shared<IconWaitResult>();
    Task<void> wait = waitForCurrentIcon(*rig.viewport, failed);
    EXPECT_TRUE(QTest::qWaitFor([&] { return failed->done; }, kCapMs));
    EXPECT_EQ(failed->outcome,
              "the icon of the design could not be drawn - Flatten needs a canvas with a positive size");

    // A design that draws again is current again.
    rig.icons.failWith.reset();
    rig.editDesign();
    auto mended = std::make_shared<IconWaitResult>();
    Task<void> mendedWait = waitForCurrentIcon(*rig.viewport, mended);
    EXPECT_TRUE(QTest::qWaitFor([&] { return mended->done; }, kCapMs));
    EXPECT_EQ(mended->outcome, "current");

    rig.icons.held = true;
    rig.editDesign();
    auto gone = std::make_shared<IconWaitResult>();
    Task<void> goneWait = waitForCurrentIcon(*rig.viewport, gone);
    EXPECT_FALSE(gone->done);
    ShowcaseLiveScene* seen = rig.viewport.get();
    Task<void> lookAgain = liveOnceItWent(*rig.viewport, seen);
    rig.viewport.reset();
    EXPECT_TRUE(QTest::qWaitFor([&] { return gone->done; }, kCapMs));
    EXPECT_EQ(gone->outcome, "went");
    // A borrower that looks for the live scene again as its wait hears the news (the scene lease
    // does) no longer finds the viewport that is going, whose own waits nobody would answer.
    EXPECT_EQ(seen, nullptr);
}

}  // namespace
}  // namespace vd
