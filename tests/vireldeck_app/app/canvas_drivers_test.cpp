// The canvas drivers as the engine installs leave them: the compositor's repaint seam reaches the
// animation clock, an opened session arms the layers' entrances and closing it prunes them, and
// the colour pick's sampler flattens the open document.
#include "core/config/preference_store_provider.h"
#include "engine/compositor/compositor_seams.h"
#include "framework/prefs/memory_preference_store.h"
#include "layers/image/image_layer.h"
#include "engine/canvas/animation_clock.h"
#include "engine/canvas/layer_entrance_controller.h"
#include "services/catalog/design_catalog.h"
#include "state/library/composite_color_sampler.h"
#include "services/storage/storage_test_support.h"
#include "state/library/canvas_color_sampler.h"
#include "state/sessions/document_session_manager.h"
#include "support/settle_task.h"
#include "vireldeck_app/app/engine_installs.h"
#include "vireldeck_app/app/new_project_document.h"
#include "vireldeck_app/app/session_services_override.h"

#include <QCoreApplication>
#include <QDeadlineTimer>

#include <gtest/gtest.h>

namespace vd {
namespace {

class CanvasDriversTest : public test::AppDataFolders {
  protected:
    void SetUp() override {
        AppDataFolders::SetUp();
        std::vector<Override> overrides{
            preferenceStoreProvider.overrideWithValue(std::make_shared<MemoryPreferenceStore>()),
            newProjectDocumentOverride()};
        for (Override& seam : sessionServicesOverrides()) overrides.push_back(std::move(seam));
        for (Override& seam : documentSessionSeamOverrides()) overrides.push_back(std::move(seam));
        container = std::make_unique<ProviderContainer>(std::move(overrides));
        installEngine(*container);
    }
    void TearDown() override {
        // The catalog load the engine started is the process's own; a test that ends first would
        // leave its coroutine suspended on the disk read.
        Task<void> loaded = DesignCatalog::ensureLoaded();
        test::settle(loaded);
        container.reset();
        AppDataFolders::TearDown();
    }

    static EditorDocumentState threePictures() {
        EditorDocumentState document;
        document.canvasSize = QSizeF(40, 30);
        for (const char* id : {"a", "b", "c"}) {
            LayerCommon common;
            common.id = id;
            common.bounds = QRectF(0, 0, 10, 10);
            document.layers.push_back(std::make_shared<const ImageLayer>(common, QByteArray(), ImageLayerFields{}));
        }
        return document;
    }

    std::unique_ptr<ProviderContainer> container;
};

TEST_F(CanvasDriversTest, APlayingAnimationsRepaintReachesTheClock) {
    const auto& schedule = CompositorSeams::current().scheduleRepaintIn;
    ASSERT_TRUE(schedule);
    int notices = 0;
    const Subscription heard = AnimationClock::instance().addListener([&] { ++notices; });
    schedule(5);
    EXPECT_TRUE(AnimationClock::instance().due());
    QDeadlineTimer cap(20'000);
    while (notices == 0 && !cap.hasExpired()) QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 50);
    EXPECT_EQ(notices, 1);
}

TEST_F(CanvasDriversTest, OpeningArmsTheEntrancesAndClosingPrunesThem) {
    DocumentSessionManager& sessions = container->notifier(documentSessionManagerProvider);
    sessions.openSession(threePictures(), std::nullopt, false);
    LayerEntranceController& entrances = LayerEntranceController::instance();
    ASSERT_EQ(entrances.entries().size(), 3u);
    EXPECT_EQ(entrances.entries()[2].kind, LayerEntranceKind::image);
    auto close = sessions.closeTab(*sessions.state().activeId);
    test::settle(close);
    EXPECT_TRUE(entrances.entries().empty());
    EXPECT_FALSE(entrances.ticking());
}

TEST_F(CanvasDriversTest, TheColourPickSamplesAFlattenOfTheOpenDocument) {
    container->notifier(documentSessionManagerProvider).openSession(threePictures(), std::nullopt, false);
    const auto sampler =
        std::dynamic_pointer_cast<CompositeColorSampler>(container->read(canvasColorSamplerProvider));
    ASSERT_TRUE(sampler);
    sampler->refreshComposite();
    QDeadlineTimer cap(20'000);
    while (!sampler->composite() && !cap.hasExpired())
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 50);
    ASSERT_TRUE(sampler->composite());
    EXPECT_EQ(sampler->composite()->size, QSize(40, 30));
    EXPECT_EQ(sampler->composite()->rgba.size(), 40 * 30 * 4);
}

}  // namespace
}  // namespace vd
