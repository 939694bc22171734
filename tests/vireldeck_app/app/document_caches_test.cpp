// What the open documents leave in the process's caches: a replaced project hands the renderer's
// scene back once and keeps only the filter maps and user patterns the open documents name, and
// closing the last document empties every document cache.
#include "vireldeck_app/app/document_caches.h"
#include "fake_showcase_backend_fixture.h"

#include "commands/history/history_state.h"
#include "core/config/preference_store_provider.h"
#include "engine/filters/maps/filter_map_store.h"
#include "engine/image/textures/material_texture_cache.h"
#include "engine/patterns/user_pattern_store.h"
#include "engine/watermark/watermark_logo_cache.h"
#include "framework/prefs/memory_preference_store.h"
#include "layers/group/group_layer.h"
#include "layers/smart_object/smart_object_layer.h"
#include "services/hdri/library/sky_asset_cache.h"
#include "services/image/appicon_backdrop_image_cache/appicon_backdrop_image_cache.h"
#include "services/project/service/project_stores_provider.h"
#include "services/showcase/renderer/showcase_renderer.h"
#include "services/storage/storage_test_support.h"
#include "state/documents/document/editor_document_notifier.h"
#include "state/sessions/document_session_manager.h"
#include "support/image_bytes.h"
#include "vireldeck_app/app/new_project_document.h"
#include "vireldeck_app/app/vireldeck_project.h"

#include <QCoro/QCoroTask>
#include <QImage>
#include <QTest>

#include <gtest/gtest.h>

#include <functional>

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

// A layer whose texture material shows the user pattern.
LayerPtr texturedBy(const std::string& ref) {
    TextureMaterial texture;
    texture.textureAssetPath = ref;
    LayerCommon common;
    common.id = "textured";
    common.name = "Textured";
    common.bounds = QRectF(0, 0, 64, 64);
    common.material = texture;
    return std::make_shared<GroupLayer>(common, std::vector<LayerPtr>{});
}

std::string pngOf(QColor colour) {
    QImage picture(4, 4, QImage::Format_ARGB32);
    picture.fill(colour);
    return test::pngOf(picture).toStdString();
}

// Forgets every pattern, those just put as well.
void forgetAllPatterns() {
    SharedUserPatternStore::instance()->documentOpened();
    SharedUserPatternStore::instance()->keepOnly({});
}

class DocumentCachesTest : public test::AppDataFolders {
  protected:
    // A step of a history may bring back a layer naming what `held` asks about: a release keeps it
    // while a history holds steps and lets it go once none does.
    void expectKeptWhileAHistoryHoldsSteps(const std::function<bool()>& held) {
        container->notifier(historyStateProvider).sync(HistoryState{.canUndo = true, .undoCount = 1});
        releaseReplacedProject(*container);
        EXPECT_TRUE(held());
        container->notifier(historyStateProvider).sync(HistoryState{});
        releaseReplacedProject(*container);
        EXPECT_FALSE(held());
    }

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
        forgetAllPatterns();
        project.reset();
        container.reset();
        ShowcaseRenderer::resetInstanceForTesting();
        ShowcaseRenderer::setBackendFactoryForTesting({});
        AppDataFolders::TearDown();
    }

    // Releases that reached the back-end, once the scene chain has run them: "release" of the
    // whole scene, "project release" of what a replaced project brought (the device and backdrop
    // stay for the next one).
    int releases(const char* which) {
        QTest::qWait(0);
        QCoreApplication::processEvents();
        return fake ? fake->count(which) : -1;
    }
    int raised() const { return ShowcaseRenderer::instance().released().value(); }

    // Saves a new project whose one layer shows the picture as a user pattern; the process's
    // stores are the real ones.
    std::pair<QString, std::string> savedNaming(const std::string& name, const std::string& picture) {
        ProjectStores stores = ProjectStores::empty();
        stores.patterns = SharedUserPatternStore::instance();
        container->notifier(projectStoresProvider).replace(stores);
        MaterialTextureCache::instance().setUserPatterns(SharedUserPatternStore::instance());
        QCoro::waitFor(project->newProject());
        const std::string ref = SharedUserPatternStore::instance()->add(picture);
        EditorDocumentState document = container->read(editorDocumentProvider);
        document.layers.push_back(texturedBy(ref));
        container->notifier(editorDocumentProvider).setState(document);
        const std::filesystem::path file = root / name;
        saveTo->path = QString::fromStdString(file.string());
        EXPECT_TRUE(QCoro::waitFor(project->saveTo(std::nullopt, false)));
        return {QString::fromStdString(file.string()), ref};
    }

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
    EXPECT_EQ(releases("project release"), 1);

    const std::filesystem::path file = root / "Saved.vireldeck";
    saveTo->path = QString::fromStdString(file.string());
    ASSERT_TRUE(QCoro::waitFor(project->saveTo(std::nullopt, false)));
    ASSERT_TRUE(QCoro::waitFor(project->openFile(QString::fromStdString(file.string()), VireldeckOpenSource::open)));
    ASSERT_TRUE(QTest::qWaitFor([&] { return raised() == 2; }, 10000));
    EXPECT_EQ(releases("project release"), 2);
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

    const std::string stepped = maps.put("a map an undone step names");
    expectKeptWhileAHistoryHoldsSteps([&] { return maps.holds(stepped); });
    EXPECT_TRUE(maps.holds(named));
}

TEST_F(DocumentCachesTest, AReplacedProjectKeepsOnlyTheUserPatternsTheOpenDocumentsName) {
    SharedUserPatternStore& patterns = *SharedUserPatternStore::instance();
    MaterialTextureCache& textures = MaterialTextureCache::instance();
    const auto [first, firstRef] = savedNaming("First.vireldeck", pngOf(Qt::red));
    const auto [second, secondRef] = savedNaming("Second.vireldeck", pngOf(Qt::blue));
    forgetAllPatterns();

    ASSERT_TRUE(QCoro::waitFor(project->openFile(first, VireldeckOpenSource::open)));
    ASSERT_TRUE(patterns.bytesFor(firstRef)) << "the project brought its pattern";
    ASSERT_TRUE(QCoro::waitFor(textures.ensure(firstRef)));
    ASSERT_TRUE(QCoro::waitFor(project->openFile(second, VireldeckOpenSource::open)));
    EXPECT_FALSE(patterns.bytesFor(firstRef)) << "no open document names the first project's pattern";
    EXPECT_FALSE(textures.contains(firstRef)) << "nor its decoded texture";
    const MaterialTextureCache::Texture painted = QCoro::waitFor(textures.ensure(secondRef));
    ASSERT_TRUE(painted);
    EXPECT_EQ(painted->pixelColor(0, 0), QColor(Qt::blue));

    const std::string stepped = patterns.add(pngOf(Qt::green));
    patterns.documentOpened();
    expectKeptWhileAHistoryHoldsSteps([&] { return patterns.bytesFor(stepped).has_value(); });
    EXPECT_TRUE(patterns.bytesFor(secondRef));
}

TEST_F(DocumentCachesTest, ClosingOneOfTwoDocumentsLetsGoOfTheUserPatternsOnlyItNamed) {
    SharedUserPatternStore& patterns = *SharedUserPatternStore::instance();
    const auto [closed, closedRef] = savedNaming("Closed.vireldeck", pngOf(Qt::red));
    forgetAllPatterns();
    ASSERT_TRUE(QCoro::waitFor(project->openFile(closed, VireldeckOpenSource::open)));
    DocumentSessionManager& sessions = container->notifier(documentSessionManagerProvider);
    const std::string closing = *sessions.activeSessionId();
    const std::string keptRef = patterns.add(pngOf(Qt::blue));
    EditorDocumentState document;
    document.canvasSize = QSizeF(64, 64);
    document.layers = {texturedBy(keptRef)};
    sessions.openSession(document, std::nullopt, false);
    ASSERT_EQ(container->read(documentSessionManagerProvider).sessions.size(), 2u);

    QCoro::waitFor(sessions.closeTab(closing));
    ASSERT_EQ(container->read(documentSessionManagerProvider).sessions.size(), 1u);
    EXPECT_FALSE(patterns.bytesFor(closedRef));
    const MaterialTextureCache::Texture painted = QCoro::waitFor(MaterialTextureCache::instance().ensure(keptRef));
    ASSERT_TRUE(painted) << "the open document's pattern still paints";
    EXPECT_EQ(painted->pixelColor(0, 0), QColor(Qt::blue));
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
    EXPECT_EQ(releases("release"), 1);
    EXPECT_FALSE(WatermarkLogoCache::instance().storedBytes("logo"));
    EXPECT_TRUE(skyAssetCache().empty());
    EXPECT_FALSE(AppIconBackdropImageCache::shared()->picture(picture.toStdString()));
    EXPECT_FALSE(FilterMapStore::instance().holds(map));
}

}  // namespace
}  // namespace vd
