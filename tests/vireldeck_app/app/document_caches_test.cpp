// What the open documents leave in the process's caches: a replaced project hands the renderer's
// scene back once and keeps only the filter maps the open documents name, and closing the last
// document empties every document cache.
#include "vireldeck_app/app/document_caches.h"
#include "fake_showcase_backend_fixture.h"

#include "commands/history/history_state.h"
#include "core/config/preference_store_provider.h"
#include "framework/prefs/memory_preference_store.h"
#include "layers/smart_object/smart_object_layer.h"
#include "engine/watermark/watermark_logo_cache.h"
#include "engine/filters/maps/filter_map_store.h"
#include "services/hdri/library/sky_asset_cache.h"
#include "services/image/appicon_backdrop_image_cache/appicon_backdrop_image_cache.h"
#include "services/showcase/renderer/showcase_renderer.h"
#include "services/storage/storage_test_support.h"
#include "state/documents/document/editor_document_notifier.h"
#include "state/sessions/document_session_manager.h"
#include "vireldeck_app/app/new_project_document.h"
#include "vireldeck_app/app/vireldeck_project.h"

#include <QCoro/QCoroTask>
#include <QImage>
#include <QTest>

#include <gtest/gtest.h>

namespace vd {
namespace {

struct SaveTo : VireldeckFileDialogs {
    std::optional<QString> path;
    Task<std::optional<QString>> pickSavePath(QString) override { co_return path; }
    Task<std::optional<QString>> pickOpenPath() override { co_return std::nullopt; }
};

// A smart object whose Displace names the map and carries its bytes.
LayerPtr displacedBy(const std::string& digest, const QByteArray& bytes) {
    SmartFilterEntry entry;
    entry.kind = SmartFilterKind::filter;
    entry.id = "displace";
    entry.specId = "displace";
    entry.values = Json{{"map", digest}};
    entry.maps[digest] = std::make_shared<const QByteArray>(bytes);
    SmartObjectFields fields;
    fields.source.size = QSizeF(64, 64);
    fields.smartFilters = {entry};
    LayerCommon common;
    common.id = "displaced";
    common.name = "Displaced";
    common.bounds = QRectF(0, 0, 64, 64);
    return std::make_shared<SmartObjectLayer>(common, fields);
}

class DocumentCachesTest : public test::AppDataFolders {
  protected:
    void SetUp() override {
        AppDataFolders::SetUp();
        ShowcaseRenderer::resetInstanceForTesting();
        ShowcaseRenderer::setBackendFactoryForTesting([this] {
            auto backend = std::make_unique<test::FakeShowcaseBackend>();
            fake = backend.get();
            return backend;
        });
        ShowcaseRenderer::instance();
        std::vector<Override> overrides{
            preferenceStoreProvider.overrideWithValue(std::make_shared<MemoryPreferenceStore>()),
            newProjectDocumentOverride()};
        for (Override& seam : documentSessionSeamOverrides()) overrides.push_back(std::move(seam));
        container = std::make_unique<ProviderContainer>(std::move(overrides));
        auto dialogs = std::make_unique<SaveTo>();
        saveTo = dialogs.get();
        project = std::make_unique<VireldeckProject>(*container, std::move(dialogs), root / "media");
    }
    void TearDown() override {
        FilterMapStore::instance().resetForTesting();
        project.reset();
        container.reset();
        ShowcaseRenderer::resetInstanceForTesting();
        ShowcaseRenderer::setBackendFactoryForTesting({});
        AppDataFolders::TearDown();
    }

    // Releases that reached the back-end, once the scene chain has run them.
    int releases() {
        QTest::qWait(0);
        QCoreApplication::processEvents();
        return fake ? fake->count("release") : -1;
    }
    int raised() const { return ShowcaseRenderer::instance().released().value(); }

    test::FakeShowcaseBackend* fake = nullptr;
    SaveTo* saveTo = nullptr;
    std::unique_ptr<ProviderContainer> container;
    std::unique_ptr<VireldeckProject> project;
};

TEST_F(DocumentCachesTest, EachReplacedProjectHandsTheSceneBackOnce) {
    QCoro::waitFor(project->newProject());
    EXPECT_EQ(raised(), 0) << "the first project replaces nothing";

    QCoro::waitFor(project->newProject());
    ASSERT_TRUE(QTest::qWaitFor([&] { return raised() == 1; }, 10000));
    EXPECT_EQ(releases(), 1);

    const std::filesystem::path file = root / "Saved.vireldeck";
    saveTo->path = QString::fromStdString(file.string());
    ASSERT_TRUE(QCoro::waitFor(project->saveTo(std::nullopt, false)));
    ASSERT_TRUE(QCoro::waitFor(project->openFile(QString::fromStdString(file.string()), VireldeckOpenSource::open)));
    ASSERT_TRUE(QTest::qWaitFor([&] { return raised() == 2; }, 10000));
    EXPECT_EQ(releases(), 2);
    // A file that cannot be read replaces nothing.
    EXPECT_FALSE(QCoro::waitFor(
        project->openFile(QString::fromStdString((root / "none.vireldeck").string()), VireldeckOpenSource::open)));
    QTest::qWait(50);
    EXPECT_EQ(raised(), 2);
}

TEST_F(DocumentCachesTest, AReplacedProjectKeepsOnlyTheFilterMapsTheOpenDocumentsName) {
    FilterMapStore& maps = FilterMapStore::instance();
    const QByteArray carried("a map the project carries");
    const std::string named = maps.put(carried);
    QCoro::waitFor(project->newProject());
    EditorDocumentState document = container->read(editorDocumentProvider);
    document.layers.push_back(displacedBy(named, carried));
    container->notifier(editorDocumentProvider).setState(document);
    const std::filesystem::path file = root / "Displaced.vireldeck";
    saveTo->path = QString::fromStdString(file.string());
    ASSERT_TRUE(QCoro::waitFor(project->saveTo(std::nullopt, false)));
    // The store as another project left it, which this reader puts nothing in.
    maps.resetForTesting();
    const std::string unnamed = maps.put("a map nothing names");
    ASSERT_TRUE(QCoro::waitFor(project->openFile(QString::fromStdString(file.string()), VireldeckOpenSource::open)));
    EXPECT_FALSE(maps.holds(unnamed));
    EXPECT_EQ(maps.bytesOf(named), carried);

    // A step of a history may bring back a layer naming a map: while one holds steps, all stay.
    const std::string stepped = maps.put("a map an undone step names");
    container->notifier(historyStateProvider).sync(HistoryState{.canUndo = true, .undoCount = 1});
    releaseReplacedProject(*container);
    EXPECT_TRUE(maps.holds(stepped));
    container->notifier(historyStateProvider).sync(HistoryState{});
    releaseReplacedProject(*container);
    EXPECT_FALSE(maps.holds(stepped));
    EXPECT_TRUE(maps.holds(named));
}

TEST_F(DocumentCachesTest, ClosingTheLastDocumentEmptiesEveryDocumentCache) {
    QCoro::waitFor(project->newProject());
    const std::string map = FilterMapStore::instance().put("a map");
    WatermarkLogoCache::instance().putBytes("logo", QByteArray("not a picture"));
    skyAssetCache()["sky"] = LoadedSky{{1, 2, 3}};
    const QString picture = QString::fromStdString((root / "wall.png").string());
    QImage(8, 8, QImage::Format_RGB32).save(picture);
    QCoro::waitFor(AppIconBackdropImageCache::shared()->load(picture.toStdString()));
    ASSERT_TRUE(AppIconBackdropImageCache::shared()->picture(picture.toStdString()));

    DocumentSessionManager& sessions = container->notifier(documentSessionManagerProvider);
    QCoro::waitFor(sessions.closeTab(*sessions.activeSessionId()));
    ASSERT_TRUE(container->read(documentSessionManagerProvider).sessions.empty());
    ASSERT_TRUE(QTest::qWaitFor([&] { return raised() == 1; }, 10000));
    EXPECT_EQ(releases(), 1);
    EXPECT_FALSE(WatermarkLogoCache::instance().storedBytes("logo"));
    EXPECT_TRUE(skyAssetCache().empty());
    EXPECT_FALSE(AppIconBackdropImageCache::shared()->picture(picture.toStdString()));
    EXPECT_FALSE(FilterMapStore::instance().holds(map));
}

}  // namespace
}  // namespace vd
