#include "services/showcase/renderer/showcase_renderer.h"
#include "fake_showcase_backend_fixture.h"
#include "framework/logging/log_capture.h"

#include <gtest/gtest.h>

#include <stdexcept>

namespace vd {
namespace {

using test::FakeShowcaseBackend;
using test::settle;

using Calls = std::vector<std::string>;

class ShowcaseRendererTest : public ::testing::Test {
  protected:
    ShowcaseRendererTest() {
        auto backend = std::make_unique<FakeShowcaseBackend>();
        fake = backend.get();
        renderer = std::make_unique<ShowcaseRenderer>(std::move(backend));
    }

    std::unique_ptr<ShowcaseRenderer> renderer;
    FakeShowcaseBackend* fake = nullptr;
};

TEST_F(ShowcaseRendererTest, ProbeIsCachedAfterSuccessAndAfterFailure) {
    Task<ShowcaseRendererAvailability> first = renderer->probe();
    EXPECT_EQ(settle(first), ShowcaseRendererAvailability(ShowcaseAvailable{}));
    Task<ShowcaseRendererAvailability> second = renderer->probe();
    EXPECT_EQ(settle(second), ShowcaseRendererAvailability(ShowcaseAvailable{}));
    EXPECT_EQ(fake->count("probe"), 1);

    auto failingBackend = std::make_unique<FakeShowcaseBackend>();
    FakeShowcaseBackend* failing = failingBackend.get();
    failing->failProbe = true;
    ShowcaseRenderer broken(std::move(failingBackend));
    LogCapture log;
    for (int i = 0; i < 2; ++i) {
        Task<ShowcaseRendererAvailability> probe = broken.probe();
        EXPECT_EQ(settle(probe), ShowcaseRendererAvailability(ShowcaseUnavailable{ShowcaseUnavailableReason::gpu}));
    }
    EXPECT_EQ(failing->count("probe"), 1);
    EXPECT_TRUE(log.contains("[showcase] renderer probe failed - no display"));
}

TEST_F(ShowcaseRendererTest, TwoFirstProbesShareOneStart) {
    std::shared_ptr<OneShotGate> gate = fake->hold("probe");
    Task<ShowcaseRendererAvailability> a = renderer->probe();
    Task<ShowcaseRendererAvailability> b = renderer->probe();
    gate->open();
    EXPECT_EQ(settle(a), ShowcaseRendererAvailability(ShowcaseAvailable{}));
    EXPECT_EQ(settle(b), ShowcaseRendererAvailability(ShowcaseAvailable{}));
    EXPECT_EQ(fake->count("probe"), 1);
}

TEST_F(ShowcaseRendererTest, AttachingAgainResizesTheOneTexture) {
    Task<int> first = renderer->attachTexture(QSizeF(100, 50.2), 2.0);
    EXPECT_EQ(settle(first), 7);
    Task<int> bigger = renderer->attachTexture(QSizeF(150, 80), 2.0);
    EXPECT_EQ(settle(bigger), 8);
    Task<int> same = renderer->attachTexture(QSizeF(150, 80), 2.0);
    EXPECT_EQ(settle(same), 8);
    EXPECT_EQ(fake->calls, (Calls{"attach 200x101", "resize 300x160", "resize 300x160"}));
    EXPECT_EQ(renderer->liveTextureId(), 8);
}

TEST_F(ShowcaseRendererTest, TextureChainKeepsCallOrderWhileAnAttachIsHeld) {
    std::shared_ptr<OneShotGate> gate = fake->hold("attach");
    Task<int> attach = renderer->attachTexture(QSizeF(10, 10), 1.0);
    Task<void> detach = renderer->detachTexture();
    EXPECT_EQ(fake->calls, (Calls{"attach 10x10"}));
    gate->open();
    settle(detach);
    EXPECT_EQ(settle(attach), 7);
    EXPECT_EQ(fake->calls, (Calls{"attach 10x10", "attach 10x10 done", "detach"}));
    EXPECT_FALSE(renderer->liveTextureId());
}

TEST_F(ShowcaseRendererTest, SceneChainRunsInOrderAndAFailureDoesNotBlockTheNext) {
    std::shared_ptr<OneShotGate> gate = fake->hold("device");
    fake->failing.insert("device");
    Task<void> device = renderer->loadDevice({.id = "phone"});
    Task<void> backdrop = renderer->loadBackdrop({.id = "cyc"});
    Task<void> props = renderer->setProps({{.id = "cup"}, {.id = "plant"}});
    EXPECT_EQ(fake->calls, (Calls{"device phone"}));
    gate->open();
    settle(props);
    settle(backdrop);
    EXPECT_THROW(settle(device), std::runtime_error);
    EXPECT_EQ(fake->calls, (Calls{"device phone", "device phone done", "backdrop cyc", "props 2"}));
}

TEST_F(ShowcaseRendererTest, ShowRendersLiveOnlyWithATexture) {
    Task<void> blind = renderer->show({});
    settle(blind);
    Task<int> attach = renderer->attachTexture(QSizeF(10, 10), 1.0);
    settle(attach);
    Task<void> shown = renderer->show({});
    settle(shown);
    EXPECT_EQ(fake->calls, (Calls{"apply", "attach 10x10", "apply", "live"}));
}

TEST_F(ShowcaseRendererTest, FrameCapturePausesLiveRenderingAndResumesItAlsoOnFailure) {
    Task<int> attach = renderer->attachTexture(QSizeF(10, 10), 1.0);
    settle(attach);
    fake->calls.clear();
    Task<QByteArray> frame = renderer->renderFrame({}, QSize(4, 2));
    EXPECT_EQ(settle(frame).size(), 32);
    fake->failRender = true;
    Task<QByteArray> failed = renderer->renderFrame({}, QSize(4, 2));
    EXPECT_THROW(settle(failed), std::runtime_error);
    EXPECT_EQ(fake->calls, (Calls{"pause", "render", "resume", "pause", "render", "resume"}));
}

TEST_F(ShowcaseRendererTest, JitteredCapturesShareTheFrameChainAndThePause) {
    std::shared_ptr<OneShotGate> gate = fake->hold("render");
    Task<QByteArray> plain = renderer->renderFrame({}, QSize(2, 2));
    Task<std::vector<QByteArray>> jittered =
        renderer->renderJitteredFrames({}, QSize(2, 2), {QPointF(-0.25, 0.25), QPointF(0.25, -0.25)});
    EXPECT_EQ(fake->calls, (Calls{"pause", "render"}));
    gate->open();
    EXPECT_EQ(settle(jittered).size(), 2u);
    settle(plain);
    fake->failRender = true;
    Task<std::vector<QByteArray>> failed = renderer->renderJitteredFrames({}, QSize(2, 2), {QPointF()});
    EXPECT_THROW(settle(failed), std::runtime_error);
    EXPECT_EQ(fake->calls, (Calls{"pause", "render", "render done", "resume", "pause", "jitter 2", "resume", "pause",
                                  "jitter 1", "resume"}));
}

TEST_F(ShowcaseRendererTest, FrameCapturesNeverOverlap) {
    std::shared_ptr<OneShotGate> gate = fake->hold("render");
    Task<QByteArray> first = renderer->renderFrame({}, QSize(2, 2));
    Task<QByteArray> second = renderer->renderFrame({}, QSize(2, 2));
    EXPECT_EQ(fake->calls, (Calls{"pause", "render"}));
    gate->open();
    settle(second);
    settle(first);
    EXPECT_EQ(fake->calls, (Calls{"pause", "render", "render done", "resume", "pause", "render", "resume"}));
}

TEST_F(ShowcaseRendererTest, PictureLightAndPickOperationsRunAtOnceBesideTheSceneChain) {
    std::shared_ptr<OneShotGate> gate = fake->hold("device");
    Task<void> device = renderer->loadDevice({.id = "phone"});
    std::vector<Task<void>> ops;
    ops.push_back(
        renderer->setScreenTexture(QImage(30, 60, QImage::Format_RGBA8888), std::nullopt, ShowcaseScreenSlot::outer));
    ops.push_back(renderer->setIconTexture(QImage(64, 64, QImage::Format_RGBA8888)));
    ops.push_back(renderer->setScreenPixels(QByteArray(16, '\0'), 2, 2, ShowcaseScreenSlot::main));
    ops.push_back(renderer->setBackdrop(0xFF102030u));
    ops.push_back(renderer->setBackdropFill(std::nullopt));
    ops.push_back(renderer->setFinish({.id = "silver"}));
    ops.push_back(renderer->setEnvironment({.id = "studio"}));
    ops.push_back(renderer->setEnvironmentBackground(std::nullopt));
    ops.push_back(renderer->setKeyLight({}));
    ops.push_back(renderer->setAccentLights({{}, {}}));
    ops.push_back(renderer->setColorGrade({}));
    for (Task<void>& op : ops) settle(op);
    fake->pickAnswer = ShowcasePick{0.42};
    Task<std::optional<ShowcasePick>> pick = renderer->pick(QPointF(10.4, 20.6));
    EXPECT_EQ(settle(pick), ShowcasePick{0.42});
    EXPECT_EQ(fake->calls,
              (Calls{"device phone", "screen 30x60 outer", "icon 64", "pixels 2x2", "backdropColor", "fill none",
                     "finish silver", "environment studio", "sky none", "key", "accents 2", "grade", "pick"}));
    gate->open();
    settle(device);

    // A failure reaches the caller.
    fake->failing = {"grade"};
    Task<void> grade = renderer->setColorGrade({});
    EXPECT_THROW(settle(grade), std::runtime_error);
}

TEST_F(ShowcaseRendererTest, LiveBlurLimitFollowsTheExportHeightAndTheLiveHeight) {
    EXPECT_EQ(showcaseLiveMaxCoc(1080, 540), 16);
    EXPECT_EQ(showcaseLiveMaxCoc(2160, 10), 1);
    EXPECT_EQ(showcaseLiveMaxCoc(1080, 4000), 32);

    renderer->setExportFrameHeight(1080);  // no texture yet: only stored
    Task<int> attach = renderer->attachTexture(QSizeF(300, 270), 2.0);
    settle(attach);
    Task<void> shown = renderer->show({});
    settle(shown);
    renderer->setExportFrameHeight(2160);
    renderer->setExportFrameHeight(2160);
    EXPECT_EQ(fake->calls, (Calls{"attach 600x540", "coc 16", "apply", "live", "coc 8", "live"}));
}

class ShowcaseRendererInstanceTest : public ::testing::Test {
  protected:
    ShowcaseRendererInstanceTest() {
        ShowcaseRenderer::resetInstanceForTesting();
        ShowcaseRenderer::setBackendFactoryForTesting([this] {
            ++made;
            auto backend = std::make_unique<FakeShowcaseBackend>();
            fake = backend.get();
            return backend;
        });
    }
    ~ShowcaseRendererInstanceTest() override {
        ShowcaseRenderer::resetInstanceForTesting();
        ShowcaseRenderer::setBackendFactoryForTesting({});
    }

    int made = 0;
    FakeShowcaseBackend* fake = nullptr;
};

TEST_F(ShowcaseRendererInstanceTest, ReleaseAndDisposeBeforeAnyRendererCreateNothing) {
    ShowcaseRenderer::releaseDocumentResources();
    Task<void> dispose = ShowcaseRenderer::disposeIfStarted();
    settle(dispose);
    EXPECT_EQ(made, 0);
}

TEST_F(ShowcaseRendererInstanceTest, ReleaseRaisesReleasedAlsoWhenItFails) {
    ShowcaseRenderer& renderer = ShowcaseRenderer::instance();
    ShowcaseRenderer::releaseDocumentResources();
    EXPECT_EQ(renderer.released().value(), 1);
    fake->failRelease = true;
    LogCapture log;
    ShowcaseRenderer::releaseDocumentResources();
    EXPECT_EQ(renderer.released().value(), 2);
    EXPECT_TRUE(log.contains("[showcase] releasing document resources failed - release failed"));
    EXPECT_EQ(fake->count("release"), 2);
    // A replaced project's release takes the same way to its own operation.
    ShowcaseRenderer::releaseProjectResources();
    EXPECT_EQ(renderer.released().value(), 3);
    EXPECT_TRUE(log.contains("[showcase] releasing the replaced project's resources failed - release failed"));
    EXPECT_EQ(fake->count("project release"), 1);
}

TEST_F(ShowcaseRendererInstanceTest, DisposeOnceAfterOperationsInFlightThenRefuse) {
    ShowcaseRenderer& renderer = ShowcaseRenderer::instance();
    std::shared_ptr<OneShotGate> gate = fake->hold("device");
    Task<void> device = renderer.loadDevice({.id = "phone"});
    Task<void> first = ShowcaseRenderer::disposeIfStarted();
    Task<void> second = ShowcaseRenderer::disposeIfStarted();
    EXPECT_EQ(fake->count("dispose"), 0);
    gate->open();
    settle(first);
    settle(second);
    settle(device);
    EXPECT_EQ(fake->calls, (Calls{"device phone", "device phone done", "dispose"}));

    Task<void> show = renderer.show({});
    try {
        settle(show);
        ADD_FAILURE() << "show after disposal succeeded";
    } catch (const std::exception& error) {
        EXPECT_STREQ(error.what(), "Showcase renderer is not available here");
    }
    Task<void> detach = renderer.detachTexture();
    settle(detach);
    ShowcaseRenderer::releaseDocumentResources();
    EXPECT_EQ(renderer.released().value(), 0);
    EXPECT_EQ(fake->count("release"), 0);
}

TEST_F(ShowcaseRendererInstanceTest, DisposalFailureIsLoggedNotThrown) {
    ShowcaseRenderer::instance();
    fake->failing.insert("dispose");
    LogCapture log;
    Task<void> dispose = ShowcaseRenderer::disposeIfStarted();
    EXPECT_NO_THROW(settle(dispose));
    EXPECT_TRUE(log.contains("[showcase] dispose at quit failed - boom dispose"));
}

}  // namespace
}  // namespace vd
