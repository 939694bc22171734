// The process's project stores reach every road a project takes to and from disk: save, open and
// autosave all make their project service from the stores provider, as the engine installs
// leave it.
#include "support/no_file_dialogs.h"
#include "core/config/preference_store_provider.h"
#include "framework/prefs/memory_preference_store.h"
#include "engine/project_archive/project_archive_saver.h"
#include "services/fonts/sources/project_font_services.h"
#include "services/project/service/project_stores_provider.h"
#include "framework/storage/app_data_directory.h"
#include "services/storage/storage_test_support.h"
#include "state/sessions/document_session_manager.h"
#include "state/sessions/session_services.h"
#include "vireldeck_app/app/session_services_override.h"
#include "vireldeck_app/app/engine_installs.h"
#include "vireldeck_app/app/new_project_document.h"
#include "vireldeck_app/app/vireldeck_project.h"

#include <QCoro/QCoroTask>

#include <gtest/gtest.h>

namespace vd {
namespace {

namespace fs = std::filesystem;

using test::NoDialogs;

// Font services that note which road asked them: a save collects the dependencies (and records
// one), an open reads the recorded ones back.
struct RecordingFonts : NoArchiveFontServices {
    mutable std::vector<std::string> calls;
    Json collectDependencies(const std::vector<LayerPtr>&, const std::optional<std::string>&) const override {
        calls.push_back("collect");
        return Json::array({Json{{"family", "Recorded"}}});
    }
    Json parseDependencies(const Json& stored) const override {
        calls.push_back("parse");
        return stored;
    }
};

class ProjectStoresTest : public test::AppDataFolders {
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
        project = std::make_unique<VireldeckProject>(*container, std::make_unique<NoDialogs>(), root / "media");
    }
    void TearDown() override {
        project.reset();
        container.reset();
        AppDataFolders::TearDown();
    }

    std::unique_ptr<ProviderContainer> container;
    std::unique_ptr<VireldeckProject> project;
};

TEST_F(ProjectStoresTest, SaveOpenAndAutosaveUseTheStoresInTheProvider) {
    EXPECT_NE(std::dynamic_pointer_cast<ProjectFontServices>(container->read(projectStoresProvider).fonts), nullptr)
        << "the engine installs put the font registries' services in";
    auto fonts = std::make_shared<RecordingFonts>();
    ProjectStores stores = container->read(projectStoresProvider);
    stores.fonts = fonts;
    container->notifier(projectStoresProvider).replace(stores);

    QCoro::waitFor(project->newProject());
    const QString file = QString::fromStdString((root / "Stores.vireldeck").string());
    struct Road {
        const char* name;
        std::function<bool()> run;
        const char* call;
    };
    const Road roads[] = {
        {"save", [&] { return QCoro::waitFor(project->saveTo(file, true)); }, "collect"},
        {"open", [&] { return QCoro::waitFor(project->openFile(file, VireldeckOpenSource::open)); }, "parse"},
        {"autosave",
         [&] {
             const SessionServices services = container->read(sessionServicesProvider);
             const PageState page = container->notifier(documentSessionManagerProvider).captureActive();
             QCoro::waitFor(services.writeAutosave(AutosavePayload{"s", page.document, {page}}));
             return fs::exists(autoSavePath(AppDataDirectory::resolveNow()));
         },
         "collect"},
    };
    for (const Road& road : roads) {
        fonts->calls.clear();
        EXPECT_TRUE(road.run()) << road.name;
        EXPECT_EQ(fonts->calls, std::vector<std::string>{road.call}) << road.name;
    }

    EXPECT_THROW(container->notifier(projectStoresProvider).replace(ProjectStores{}), std::invalid_argument);
}

}  // namespace
}  // namespace vd
