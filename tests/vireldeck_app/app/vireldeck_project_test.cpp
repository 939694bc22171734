#include "vireldeck_app/app/vireldeck_project.h"

#include "core/config/preference_store_provider.h"
#include "framework/prefs/memory_preference_store.h"
#include "services/storage/storage_test_support.h"
#include "services/vireldeck/vireldeck_project_file.h"
#include "state/project/project_notifier.h"
#include "state/sessions/document_session_manager.h"
#include "ui/widgets/tessaryn_notice_controller.h"
#include "vireldeck_app/app/new_project_document.h"

#include <fstream>

#include <QCoro/QCoroFuture>
#include <QCoro/QCoroTask>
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
        std::ofstream(damaged, std::ios::binary) << encoded.bytes;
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
        EXPECT_FALSE(QCoro::waitFor(
            project->openFile(QString::fromStdString(unreadable.string()), VireldeckOpenSource::open)));
        EXPECT_EQ(project->filePath(), QString::fromStdString(target.string()));
        ASSERT_EQ(notices.notices().size(), 1u) << unreadable;
        EXPECT_EQ(notices.notices()[0].message, "The project could not be read.");
        EXPECT_TRUE(project->lastFailure().value_or("").starts_with("The project could not be read. ("));
    }
}

TEST_F(VireldeckProjectTest, OnlyWhatASaveWroteIsMarkedSaved) {
    // An encode that waits for the test, so an edit can land while the file is being written.
    auto gate = std::make_shared<QPromise<void>>();
    project->encodeFile = [gate](Json meta, EditorDocumentState document) -> Task<VireldeckEncoded> {
        QFuture<void> opened = gate->future();
        co_await opened;
        co_return co_await encodeVireldeck(std::move(meta), std::move(document), VireldeckMediaRule({}),
                                           TessarynProjectService());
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

}  // namespace
}  // namespace vd
