#include "vireldeck_app/app/vireldeck_project.h"

#include "core/config/preference_store_provider.h"
#include "engine/watermark/document_watermark_settings.h"
#include "engine/watermark/watermark_logo_cache.h"
#include "framework/prefs/memory_preference_store.h"
#include "services/hdri/library/sky_asset_cache.h"
#include "services/shell/bookmark_store.h"
#include "services/storage/storage_test_support.h"
#include "framework/async/worker_pool.h"
#include "services/vireldeck/vireldeck_extracted_media.h"
#include "services/vireldeck/vireldeck_package.h"
#include "services/vireldeck/vireldeck_project_file.h"
#include "state/project/project_notifier.h"
#include "state/sessions/document_session_manager.h"
#include "ui/widgets/tessaryn_notice_controller.h"
#include "vireldeck_app/app/new_project_document.h"

#include <sys/stat.h>
#include <unistd.h>

#include <fstream>

#include <QBuffer>
#include <QCoro/QCoroFuture>
#include <QCoro/QCoroTask>
#include <QCryptographicHash>
#include <QImage>
#include <QPromise>

#include <gtest/gtest.h>

namespace vd {
namespace {

namespace fs = std::filesystem;

struct ScriptedDialogs : VireldeckFileDialogs {
    std::optional<QString> savePath;
    std::vector<QString> suggested;
    Task<std::optional<QString>> pickSavePath(QString name) override {
        suggested.push_back(name);
        co_return savePath;
    }
    Task<std::optional<QString>> pickOpenPath() override { co_return std::nullopt; }
};

class VireldeckProjectTest : public test::AppDataFolders {
  protected:
    void SetUp() override {
        AppDataFolders::SetUp();
        std::vector<Override> overrides{
            preferenceStoreProvider.overrideWithValue(std::make_shared<MemoryPreferenceStore>()),
            newProjectDocumentOverride()};
        for (Override& seam : documentSessionSeamOverrides()) overrides.push_back(std::move(seam));
        container = std::make_unique<ProviderContainer>(std::move(overrides));
        auto scripted = std::make_unique<ScriptedDialogs>();
        dialogs = scripted.get();
        project = std::make_unique<VireldeckProject>(*container, std::move(scripted), root / "media");
    }
    void TearDown() override {
        project.reset();
        container.reset();
        AppDataFolders::TearDown();
    }

    std::unique_ptr<ProviderContainer> container;
    ScriptedDialogs* dialogs = nullptr;
    std::unique_ptr<VireldeckProject> project;
};

TEST(VireldeckProjectTitle, CutsTheExtensionInAnyCase) {
    EXPECT_EQ(VireldeckProject::titleFor(""), "Untitled");
    EXPECT_EQ(VireldeckProject::titleFor("/a/Demo.vireldeck"), "Demo");
    EXPECT_EQ(VireldeckProject::titleFor("C:\\a\\Demo.VIRELDECK"), "Demo");
    EXPECT_EQ(VireldeckProject::titleFor("/a/Demo.vireldeck.bak"), "Demo.vireldeck.bak");
}

TEST_F(VireldeckProjectTest, NewSaveAndOpenAgainKeepTheProjectAndItsState) {
    QCoro::waitFor(project->newProject());
    EXPECT_TRUE(project->hasActiveSession());
    EXPECT_FALSE(project->isDirty());
    EXPECT_EQ(project->windowTitle(), "Untitled - Vireldeck");
    EXPECT_TRUE(QCoro::waitFor(project->settleUnsaved([](const QString&) -> Task<VireldeckUnsavedChoice> {
        ADD_FAILURE() << "a clean project never asks";
        co_return VireldeckUnsavedChoice::cancel;
    })));

    // The panel is cancelled: nothing happens.
    EXPECT_FALSE(QCoro::waitFor(project->saveTo(std::nullopt, false)));
    const fs::path target = root / "projects" / "Launch.vireldeck";
    fs::create_directories(target.parent_path());
    dialogs->savePath = QString::fromStdString(target.string());
    ASSERT_TRUE(QCoro::waitFor(project->saveTo(std::nullopt, false)));
    EXPECT_EQ(dialogs->suggested.front(), "Untitled") << "a project never saved suggests the untitled name";
    EXPECT_TRUE(fs::exists(target));
    EXPECT_EQ(project->filePath(), QString::fromStdString(target.string()));
    EXPECT_EQ(project->windowTitle(), "Launch - Vireldeck");

    QCoro::waitFor(project->newProject());
    EXPECT_TRUE(project->filePath().isEmpty());
    QCoro::waitFor(project->open(QString::fromStdString(target.string()), VireldeckOpenSource::open));
    EXPECT_EQ(project->filePath(), QString::fromStdString(target.string()));
    EXPECT_FALSE(project->isDirty());
    EXPECT_EQ(container->read(documentSessionManagerProvider).sessions.size(), 1u) << "the new one replaced the old";
    const std::vector<QString> recents = QCoro::waitFor(project->loadRecents());
    ASSERT_FALSE(recents.empty());
    EXPECT_EQ(recents.front(), QString::fromStdString(target.string()));

    // A project whose AppIcon section is damaged is refused before any session opens.
    const fs::path damaged = root / "projects" / "Damaged.vireldeck";
    {
        Json section = Json::object();
        section["exportScales"] = Json::array({"two"});  // a member of the wrong type
        const VireldeckEncoded encoded = QCoro::waitFor(
            encodeVireldeck(section, EditorDocumentState{}, VireldeckMediaRule({}), TessarynProjectService()));
        std::ofstream(damaged, std::ios::binary) << vireldeckPackageBytes(encoded);
    }
    const size_t sessionsBefore = container->read(documentSessionManagerProvider).sessions.size();
    EXPECT_FALSE(
        QCoro::waitFor(project->openFile(QString::fromStdString(damaged.string()), VireldeckOpenSource::open)));
    EXPECT_EQ(container->read(documentSessionManagerProvider).sessions.size(), sessionsBefore);
    EXPECT_EQ(project->filePath(), QString::fromStdString(target.string()));
    EXPECT_TRUE(project->lastFailure().value_or("").starts_with("This file is damaged or is not a project. (AppIcon"));

    // A file that cannot be read leaves the open project as it was; a folder is such a file, not a
    // damaged project.
    TessarynNoticeController& notices = TessarynNoticeController::instance();
    for (const fs::path& unreadable : {root / "gone.vireldeck", root / "projects"}) {
        for (const TessarynNotice& shown : notices.notices()) notices.close(shown.id);
        EXPECT_FALSE(
            QCoro::waitFor(project->openFile(QString::fromStdString(unreadable.string()), VireldeckOpenSource::open)));
        EXPECT_EQ(project->filePath(), QString::fromStdString(target.string()));
        ASSERT_EQ(notices.notices().size(), 1u) << unreadable;
        EXPECT_EQ(notices.notices()[0].message, "The project could not be read.");
        EXPECT_TRUE(project->lastFailure().value_or("").starts_with("The project could not be read. ("));
    }
}

TEST_F(VireldeckProjectTest, OnlyWhatASaveWroteIsMarkedSaved) {
    // An encode that waits for the test, so an edit can land while the file is being written.
    auto gate = std::make_shared<QPromise<void>>();
    project->encodeFile = [gate](Json meta, EditorDocumentState document, std::vector<ArchivePage> pages,
                                 VireldeckCarry carry) -> Task<VireldeckEncoded> {
        QFuture<void> opened = gate->future();
        co_await opened;
        co_return co_await encodeVireldeck(std::move(meta), std::move(document), VireldeckMediaRule({}),
                                           TessarynProjectService(), std::move(pages), std::move(carry));
    };
    QCoro::waitFor(project->newProject());
    const QString target = QString::fromStdString((root / "Busy.vireldeck").string());
    ProjectNotifier& status = container->notifier(projectProvider);
    for (const bool editDuringSave : {true, false}) {
        SCOPED_TRACE(editDuringSave ? "an edit during the save" : "no edit during the save");
        *gate = QPromise<void>();
        gate->start();
        status.markDirty();
        Task<bool> saving = project->saveTo(target, false);
        ASSERT_FALSE(saving.isReady()) << "the save waits in its encode";
        if (editDuringSave) status.markDirty();
        gate->finish();
        EXPECT_TRUE(QCoro::waitFor(std::move(saving)));
        EXPECT_EQ(project->filePath(), target);
        EXPECT_TRUE(std::filesystem::exists(target.toStdString()));
        EXPECT_EQ(project->isDirty(), editDuringSave) << "quitting must still ask about the later edit";
        EXPECT_EQ(project->windowTitle(), editDuringSave ? "Busy* - Vireldeck" : "Busy - Vireldeck");
    }
}

// A medium the Showcase names whose file went after the project was saved with it: a save over that
// file, or to a new one, keeps it from the project's own file; a save when no file holds it goes
// without it, as one with a pipe in its place does, and one whose file holds other bytes under its
// name says so; the window and an agent both learn which medium was left out.
TEST_F(VireldeckProjectTest, ASaveKeepsAGoneMediumFromTheProjectsFileAndNamesWhatItLeavesOut) {
    const fs::path video = root / "screen.mp4";
    const std::string bytes = "the video's bytes";
    std::ofstream(video, std::ios::binary) << bytes;
    const fs::path pipe = root / "pipe.mp4";
    ASSERT_EQ(::mkfifo(pipe.c_str(), 0600), 0);
    for (const fs::path& medium : {video, pipe}) BookmarkStore::mint(medium.string());
    fs::path screen = video;
    project->encodeFile = [&screen](Json meta, EditorDocumentState document, std::vector<ArchivePage> pages,
                                    VireldeckCarry carry) -> Task<VireldeckEncoded> {
        meta["showcase"]["settings"]["screen"] = {{"mode", "video"}, {"path", screen.string()}};
        co_return co_await encodeVireldeck(std::move(meta), std::move(document), VireldeckMediaRule({}),
                                           TessarynProjectService(), std::move(pages), std::move(carry));
    };
    TessarynNoticeController& notices = TessarynNoticeController::instance();
    const auto warnings = [&] {
        std::vector<std::string> shown;
        const std::vector<TessarynNotice> all = notices.notices();
        for (const TessarynNotice& notice : all) {
            if (notice.kind == NoticeKind::warning) shown.push_back(notice.message.toStdString());
            notices.close(notice.id);
        }
        return shown;
    };
    const auto save = [&](const fs::path& target, bool saveAs) {
        container->notifier(projectProvider).markDirty();
        EXPECT_TRUE(QCoro::waitFor(project->saveTo(QString::fromStdString(target.string()), saveAs)));
        EXPECT_FALSE(project->isDirty());
    };
    const auto shownOnReopen = [&](const fs::path& file) {
        const VireldeckOpen reopened =
            QCoro::waitFor(openVireldeckFile(file, root / "reopened", TessarynProjectService()));
        return readText(reopened.appIconMeta["showcase"]["settings"]["screen"]["path"].get<std::string>());
    };
    QCoro::waitFor(project->newProject());
    const fs::path kept = root / "Kept.vireldeck";
    save(kept, false);
    fs::remove(video);
    warnings();

    save(kept, false);
    EXPECT_EQ(warnings(), std::vector<std::string>{});
    EXPECT_EQ(project->leftOutAtSave(), std::vector<std::string>{});
    EXPECT_EQ(shownOnReopen(kept), bytes);

    const fs::path renamed = root / "New.vireldeck";
    save(renamed, true);
    EXPECT_EQ(warnings(), std::vector<std::string>{});
    EXPECT_EQ(project->leftOutAtSave(), std::vector<std::string>{});
    EXPECT_EQ(shownOnReopen(renamed), bytes);

    // The project's file now holds other bytes under the video's name.
    const std::string token =
        QCryptographicHash::hash(QByteArray::fromStdString(bytes), QCryptographicHash::Sha1).toHex().toStdString() +
        ".mp4";
    VireldeckPackage held(readText(renamed));
    ASSERT_EQ(held.mediaTokens(), std::vector<std::string>{token});
    const std::string projectBytes = held.readProject();
    std::ofstream(renamed, std::ios::binary | std::ios::trunc)
        << writeVireldeckPackage(projectBytes, {{token, "screen.mp4", "other"}});
    save(renamed, false);
    const std::string unusable =
        "screen.mp4 is gone, and the copy the project file held could not be used: it is not in the project.";
    EXPECT_EQ(warnings(), std::vector<std::string>{unusable});
    EXPECT_EQ(project->leftOutAtSave(), std::vector<std::string>{unusable});

    // That save held it nowhere, so the next goes without it.
    const std::string gone = "screen.mp4 was not found and is not in the project.";
    save(root / "Third.vireldeck", true);
    EXPECT_EQ(warnings(), std::vector<std::string>{gone});
    EXPECT_EQ(project->leftOutAtSave(), std::vector<std::string>{gone});

    screen = pipe;
    save(root / "Third.vireldeck", false);
    EXPECT_EQ(warnings(), std::vector<std::string>{"pipe.mp4 was not found and is not in the project."});
}

TEST_F(VireldeckProjectTest, AReplacedProjectLetsGoOfWhatItHeldOutsideItsLayers) {
    // A project whose watermark logo travels in its file.
    QImage logo(8, 8, QImage::Format_ARGB32);
    logo.fill(Qt::red);
    QByteArray png;
    QBuffer buffer(&png);
    logo.save(&buffer, "PNG");
    WatermarkLogoCache& logos = WatermarkLogoCache::instance();
    logos.putBytes("kept-logo", png);
    WatermarkSettings watermark;
    watermark.enabled = true;
    watermark.logoAssetId = "kept-logo";
    EditorDocumentState document;
    document.name = "Marked";
    document.watermark = std::make_shared<DocumentWatermarkSettings>(watermark);
    const std::string inner = QCoro::waitFor(TessarynProjectService().saveToBytes(document));
    const fs::path marked = root / "Marked.vireldeck";
    std::ofstream(marked, std::ios::binary) << writeVireldeckPackage(inner, {});
    logos.clear();

    // What the project open before it held: a logo of its own and a sky.
    QCoro::waitFor(project->newProject());
    logos.putBytes("replaced-logo", png);
    skyAssetCache()["replaced-sky"] = LoadedSky{{1, 2, 3}};
    ASSERT_TRUE(QCoro::waitFor(project->openFile(QString::fromStdString(marked.string()), VireldeckOpenSource::open)));
    EXPECT_FALSE(logos.storedBytes("replaced-logo")) << "the replaced project's logo went with it";
    EXPECT_TRUE(logos.storedBytes("kept-logo")) << "the open project's logo stays: a save writes it";
    EXPECT_TRUE(skyAssetCache().empty());
}

TEST_F(VireldeckProjectTest, AtStartTheMediaAnEndedRunExtractedAreRemovedAndNothingElse) {
    const fs::path media = root / "started" / "media";
    fs::create_directories(media);
    const fs::path leftover = media / (std::string(40, 'a') + ".png");
    ::close(createExtractedMedium(leftover));
    std::ofstream(media / "mine.txt") << "mine";
    VireldeckProject started(*container, std::make_unique<ScriptedDialogs>(), media);
    ASSERT_TRUE(WorkerPool::waitUntilAllIdle(std::chrono::seconds(60)));
    EXPECT_FALSE(fs::exists(leftover));
    EXPECT_TRUE(fs::exists(media / "mine.txt"));
}

TEST_F(VireldeckProjectTest, EveryPageOfADesignSurvivesOpeningAndSaving) {
    ArchiveSaveOptions options;
    for (const auto& [name, width] : {std::pair{"Front", 1024.0}, std::pair{"Back", 640.0}}) {
        ArchivePage page;
        page.id = std::string("page-") + name;
        page.name = name;
        page.document.name = "Two sides";
        page.document.canvasSize = QSizeF(width, width);
        page.hidden = page.name == "Back";
        options.pages.push_back(std::move(page));
    }
    const std::string inner = QCoro::waitFor(TessarynProjectService().saveToBytes(options.pages[0].document, options));
    const fs::path source = root / "TwoSides.vireldeck";
    std::ofstream(source, std::ios::binary) << writeVireldeckPackage(inner, {});

    ASSERT_TRUE(QCoro::waitFor(project->openFile(QString::fromStdString(source.string()), VireldeckOpenSource::open)));
    const DocumentSessionManager& sessions = container->notifier(documentSessionManagerProvider);
    ASSERT_EQ(sessions.pages().size(), 2u);
    EXPECT_EQ(sessions.activePageId(), "page-Front") << "the first page is the one shown, as before";

    const fs::path saved = root / "Saved.vireldeck";
    ASSERT_TRUE(QCoro::waitFor(project->saveTo(QString::fromStdString(saved.string()), true)));
    const VireldeckOpen reopened = QCoro::waitFor(openVireldeckFile(saved, root / "media", TessarynProjectService()));
    ASSERT_EQ(reopened.pages.size(), 2u);
    EXPECT_EQ(reopened.pages[1].id, "page-Back");
    EXPECT_EQ(reopened.pages[1].name, "Back");
    EXPECT_EQ(reopened.pages[1].document.canvasSize, QSizeF(640, 640));
    EXPECT_TRUE(reopened.pages[1].hidden);
    EXPECT_EQ(reopened.document.canvasSize, QSizeF(1024, 1024));
}

}  // namespace
}  // namespace vd
