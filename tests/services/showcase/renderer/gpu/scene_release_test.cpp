// The scene's models replaced over and over (released and loaded again, another device, other
// props) with no frame drawn in between: what is destroyed reaches the GL thread and frees its
// driver handles. A project's release keeps the device and backdrop the next project shows again.
#include "fake_showcase_backend_fixture.h"
#include "services/showcase/renderer/gpu_showcase_backend.h"
#include "services/showcase/renderer/showcase_model.h"
#include "services/showcase/renderer/showcase_viewer.h"
#include "support/test_paths.h"

#include <QFile>
#include <QImage>

#include <gtest/gtest.h>

#include <cstdint>
#include <optional>
#include <string>

namespace vd {
namespace {

using test::settle;

QByteArray shippedModel(const char* id) {
    QFile file(test::buildPath(QStringLiteral(VD_SHOWCASE_MODELS_DIR "/") + QLatin1String(id) + QStringLiteral(".glb")));
    EXPECT_TRUE(file.open(QIODevice::ReadOnly)) << id;
    return file.readAll();
}

class SceneReleaseTest : public ::testing::Test {
  public:
    void SetUp() override {
        if (!showcaseDisplayAvailable()) GTEST_SKIP() << "needs an X display";
        Task<ShowcaseRendererAvailability> probe = backend.probe();
        ASSERT_EQ(settle(probe), ShowcaseRendererAvailability(ShowcaseAvailable{}));
    }

    void loadScene() {
        Task<void> backdrop = backend.loadBackdrop({.id = "backdrop_cyclorama", .modelBytes = backdropBytes});
        settle(backdrop);
        Task<void> device = backend.loadDevice({.id = "phone_island", .modelBytes = deviceBytes});
        settle(device);
    }

    // Identifies a model across loads: a reloaded one gets new entities, where its address may be
    // the old one's.
    static std::optional<std::uint32_t> rootOf(const ShowcaseModel* model) {
        return model ? std::optional(model->root().getId()) : std::nullopt;
    }

    GpuShowcaseBackend backend;
    const QByteArray deviceBytes = shippedModel("phone_island");
    const QByteArray otherBytes = shippedModel("phone_punch");
    const QByteArray backdropBytes = shippedModel("backdrop_cyclorama");
};

// The driver's handles sit in a fixed pool; each load of these models takes some forty of its
// smallest, which went back only when a frame sent the destroying commands on: without a live view
// the pool ran out after about two hundred loads and the process died in the driver. Each row
// replaces the scene's models five hundred times without a frame.
struct Churn {
    const char* name;
    void (*step)(SceneReleaseTest& test, int i);
};

class SceneChurnTest : public SceneReleaseTest, public ::testing::WithParamInterface<Churn> {};

const Churn kChurns[] = {
    {"ReleaseAndReload",
     [](SceneReleaseTest& test, int) {
         test.loadScene();
         Task<void> release = test.backend.releaseDocumentResources();
         settle(release);
     }},
    {"DeviceSwitch",
     [](SceneReleaseTest& test, int i) {
         Task<void> device = test.backend.loadDevice(
             {.id = i % 2 ? "phone_punch" : "phone_island", .modelBytes = i % 2 ? test.otherBytes : test.deviceBytes});
         settle(device);
     }},
    {"PropsSwap",
     [](SceneReleaseTest& test, int i) {
         Task<void> props = test.backend.setProps({{.id = i % 2 ? "a" : "b", .modelBytes = test.otherBytes}});
         settle(props);
     }},
};

TEST_P(SceneChurnTest, FiveHundredReplacementsWithoutAFrameKeepTheProcessAlive) {
    for (int i = 0; i < 500; ++i) GetParam().step(*this, i);
    EXPECT_EQ(backend.frameCount(), 0);
}

INSTANTIATE_TEST_SUITE_P(Churns, SceneChurnTest, ::testing::ValuesIn(kChurns),
                         [](const ::testing::TestParamInfo<Churn>& info) { return std::string(info.param.name); });

// What the replaced project brought goes; the device and backdrop stay, in the scene, and the next
// project's loads of the same models keep them. Another model still replaces the one shown.
TEST_F(SceneReleaseTest, AProjectReleaseKeepsTheDeviceAndBackdropForTheNextProject) {
    loadScene();
    QImage picture(64, 128, QImage::Format_RGBA8888_Premultiplied);
    picture.fill(Qt::red);
    Task<void> screen = backend.setScreenTexture(picture, std::nullopt, ShowcaseScreenSlot::main, std::nullopt);
    settle(screen);
    Task<void> icon = backend.setIconTexture(picture);
    settle(icon);
    Task<void> fill = backend.setBackdropFill(picture);
    settle(fill);
    ASSERT_NE(backend.fillTextureForTesting(), nullptr);
    const std::optional<std::uint32_t> device = rootOf(backend.deviceForTesting());
    const std::optional<std::uint32_t> backdrop = rootOf(backend.backdropForTesting());

    Task<void> release = backend.releaseProjectResources();
    settle(release);
    EXPECT_EQ(rootOf(backend.deviceForTesting()), device);
    EXPECT_EQ(rootOf(backend.backdropForTesting()), backdrop);
    ASSERT_NE(backend.deviceForTesting(), nullptr);
    EXPECT_TRUE(backend.deviceForTesting()->inScene());
    EXPECT_TRUE(backend.backdropInSceneForTesting());
    EXPECT_EQ(backend.screenTextureForTesting(ShowcaseScreenSlot::main), nullptr);
    EXPECT_EQ(backend.iconTextureForTesting(), nullptr);
    EXPECT_EQ(backend.fillTextureForTesting(), nullptr);

    loadScene();
    EXPECT_EQ(rootOf(backend.deviceForTesting()), device);
    EXPECT_EQ(rootOf(backend.backdropForTesting()), backdrop);
    Task<void> other = backend.loadDevice({.id = "phone_punch", .modelBytes = otherBytes});
    settle(other);
    EXPECT_NE(rootOf(backend.deviceForTesting()), device);

    Task<void> closed = backend.releaseDocumentResources();
    settle(closed);
    EXPECT_EQ(backend.deviceForTesting(), nullptr);
    EXPECT_EQ(backend.backdropForTesting(), nullptr);
}

}  // namespace
}  // namespace vd
