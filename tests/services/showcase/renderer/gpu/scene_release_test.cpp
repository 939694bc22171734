// Releasing the scene's resources, over and over, with no frame drawn in between: what is
// destroyed reaches the GL thread and frees its driver handles, and a project's release keeps
// the device and backdrop that the next project shows again.
#include "fake_showcase_backend_fixture.h"
#include "services/showcase/renderer/gpu_showcase_backend.h"
#include "services/showcase/renderer/showcase_model.h"
#include "services/showcase/renderer/showcase_viewer.h"
#include "support/test_paths.h"

#include <QFile>
#include <QImage>

#include <gtest/gtest.h>

namespace vd {
namespace {

using test::settle;

QByteArray shippedModel(const char* id) {
    QFile file(test::buildPath(QStringLiteral(VD_SHOWCASE_MODELS_DIR "/") + QLatin1String(id) + QStringLiteral(".glb")));
    EXPECT_TRUE(file.open(QIODevice::ReadOnly)) << id;
    return file.readAll();
}

class SceneReleaseTest : public ::testing::Test {
  protected:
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
    const QByteArray backdropBytes = shippedModel("backdrop_cyclorama");
};

// The driver's handles sit in a fixed pool; each load of these two models takes some forty of its
// smallest, which went back only when a frame sent the destroying commands on: without a live
// view the pool ran out after about two hundred loads and the process died in the driver.
TEST_F(SceneReleaseTest, FiveHundredReleasesAndReloadsWithoutAFrameKeepTheProgramAlive) {
    for (int i = 0; i < 500; ++i) {
        loadScene();
        Task<void> release = backend.releaseDocumentResources();
        settle(release);
    }
    EXPECT_EQ(backend.frameCount(), 0);
}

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
    ASSERT_EQ(backend.cycloramaMaterialForTesting(), backend.fillMaterialForTesting());
    const std::optional<std::uint32_t> device = rootOf(backend.deviceForTesting());
    const std::optional<std::uint32_t> backdrop = rootOf(backend.backdropForTesting());

    Task<void> release = backend.releaseProjectResources();
    settle(release);
    EXPECT_EQ(rootOf(backend.deviceForTesting()), device);
    EXPECT_EQ(rootOf(backend.backdropForTesting()), backdrop);
    EXPECT_TRUE(backend.deviceForTesting()->inScene());
    EXPECT_TRUE(backend.backdropInSceneForTesting());
    EXPECT_EQ(backend.screenTextureForTesting(ShowcaseScreenSlot::main), nullptr);
    EXPECT_EQ(backend.iconTextureForTesting(), nullptr);
    EXPECT_NE(backend.cycloramaMaterialForTesting(), backend.fillMaterialForTesting());

    loadScene();
    EXPECT_EQ(rootOf(backend.deviceForTesting()), device);
    EXPECT_EQ(rootOf(backend.backdropForTesting()), backdrop);
    Task<void> other = backend.loadDevice({.id = "phone_punch", .modelBytes = shippedModel("phone_punch")});
    settle(other);
    EXPECT_NE(rootOf(backend.deviceForTesting()), device);

    Task<void> closed = backend.releaseDocumentResources();
    settle(closed);
    EXPECT_EQ(backend.deviceForTesting(), nullptr);
    EXPECT_EQ(backend.backdropForTesting(), nullptr);
}

}  // namespace
}  // namespace vd
