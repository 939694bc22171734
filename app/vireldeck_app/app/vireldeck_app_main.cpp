#include "vireldeck_app/app/vireldeck_app_main.h"

#include "core/capabilities/device_capabilities.h"
#include "core/config/branding_studio.h"
#include "core/config/edition_bundle_mismatch.h"
#include "core/config/package_info.h"
#include "core/config/preference_store_provider.h"
#include "core/l10n/localized.h"
#include "core/l10n/startup_language.h"
#include "framework/async/detached.h"
#include "framework/logging/log.h"
#include "framework/prefs/settings_preference_store.h"
#include "framework/providers/provider_container.h"
#include "services/channel_clients/file_open_service.h"
#include "services/channel_clients/keyboard_focus_reporter.h"
#include "services/channel_clients/scroll_direction.h"
#include "services/export/state/image_format_support.h"
#include "services/mcp/lifecycle/mcp_server_notifier.h"
#include "engine/project_archive/saves_in_flight.h"
#include "services/showcase/renderer/showcase_renderer.h"
#include "framework/storage/app_data_directory.h"
#include "services/storage/data_folder_check.h"
#include "services/storage/fallback_data_restore.h"
#include "framework/storage/json_file_store.h"
#include "services/updates/update_service.h"
#include "services/vireldeck/vireldeck_save_sweep.h"
#include "state/preferences/presentation_wiring.h"
#include "state/services/analytics_providers.h"
#include "state/sessions/document_session_manager.h"
#include "state/showcase/edit_scope/showcase_live_scene_registry.h"
#include "state/updates/update_providers.h"
#include "ui/mcp/mcp_connection_dialog.h"
#include "ui/widgets/tessaryn_notice_controller.h"
#include "ui/window/set_aside_file_notices.h"
#include "ui/window/window_manager.h"
#include "ui/window/window_state_service.h"
#include "vireldeck_app/app/app_exit_gate.h"
#include "vireldeck_app/app/engine_installs.h"
#include "vireldeck_app/app/error_hooks.h"
#include "vireldeck_app/app/mcp_project_tools.h"
#include "vireldeck_app/app/new_project_document.h"
#include "vireldeck_app/app/project_analytics.h"
#include "vireldeck_app/app/session_services_override.h"
#include "vireldeck_app/app/color_seam_overrides.h"
#include "vireldeck_app/app/showcase_seam_overrides.h"
#include "vireldeck_app/app/update_checks.h"
#include "vireldeck_app/app/vireldeck_editor.h"
#include "vireldeck_app/app/vireldeck_home.h"
#include "vireldeck_app/app/vireldeck_project.h"
#include "vireldeck_app/app/vireldeck_startup.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QThread>
#include <QCoro/QCoroTask>
#include <QTimer>
#include <QVBoxLayout>
#include <QWidget>

#include <memory>

namespace vd {

namespace {

// Everything start-up makes lives until the process ends.
struct AppRuntime {
    std::unique_ptr<ProviderContainer> container;
    std::unique_ptr<WindowManager> window;
    std::unique_ptr<WindowStateService> windowState;
    std::unique_ptr<VireldeckEditor> editor;
    std::unique_ptr<VireldeckProject> project;
    std::unique_ptr<FileOpenService> fileOpen;
};

AppRuntime& runtime() {
    static AppRuntime instance;
    return instance;
}

// The folder the program keeps its files in; none when neither it nor its fallback can be made,
// and the run goes on without those stores.
std::optional<std::filesystem::path> dataFolderIfAny() {
    try {
        return AppDataDirectory::resolveNow();
    } catch (const std::exception& error) {
        logWarning("[startup]", std::string("no data folder: ") + error.what());
        return std::nullopt;
    }
}

// Said in the window, since nothing the user does this run (recent projects, the autosave,
// downloads) will be kept; the folder and the reason fit the notice's three lines.
void tellIfNothingCanBeKept() {
    const std::optional<DataFolderProblem> problem = DataFolderCheck::problem().value();
    if (!problem || problem->fallbackPath) return;
    const QString text = localized("Nothing Vireldeck keeps can be stored - %@: %@.",
                                   {QString::fromStdString(problem->folder), QString::fromStdString(problem->reason)});
    logWarning("DataFolderCheck", text.toStdString());
    showTessarynNotice(text, NoticeKind::error, NoticeAction{localized("OK"), [] {}}, std::chrono::minutes(10));
}

// How long the work kept at an end without the event loop may take.
constexpr int kEndNowCapMs = 8000;

// Delivers what other threads posted to this one (a save's answer, a task's resumption) until
// done or the cap: the event loop itself may not run, its display having gone.
void deliverPostedUntil(const std::function<bool()>& done, int capMs) {
    QElapsedTimer clock;
    clock.start();
    while (!done() && clock.elapsed() < capMs) {
        QCoreApplication::sendPostedEvents();
        QThread::msleep(5);
    }
}

}  // namespace

int runVireldeckApp(const HostBinding& binding) {
    if (!binding.contentHost) return 1;
    AppRuntime& app = runtime();

    const std::shared_ptr<PreferenceStore> preferences = std::make_shared<SettingsPreferenceStore>();
    BrandingStudio::load(*preferences);
    // Neither is waited for: the executable's key filters learn of text fields as focus moves (and
    // leave typing alone only while one has focus), and scrubbing reads the system's scroll
    // direction once it has answered.
    if (binding.messenger) {
        KeyboardFocusReporter::start(*binding.messenger);
        detach(ScrollDirection::refresh(*binding.messenger), "[startup]", "the scroll direction was not read");
    }
    // Files a run in the fallback folder wrote go home before anything reads its stores.
    const FallbackRestoreResult restored = restoreFallbackDataNow();
    (void)restored;
    // The language table is read before the first string is looked up.
    QCoro::waitFor(loadStartupLanguage(*preferences));
    if (const std::optional<std::string> mismatch =
            editionBundleMismatch(QCoreApplication::applicationName().toStdString())) {
        logWarning("[startup]", *mismatch);
        return 1;
    }

    std::vector<Override> overrides{preferenceStoreProvider.overrideWithValue(preferences),
                                    appVersionProvider.overrideWithValue(PackageInfo::current().version),
                                    analyticsAppContextFromPreferences(), newProjectDocumentOverride()};
    for (Override& seam : sessionServicesOverrides()) overrides.push_back(std::move(seam));
    for (Override& seam : documentSessionSeamOverrides()) overrides.push_back(std::move(seam));
    for (Override& seam : showcaseSeamOverrides()) overrides.push_back(std::move(seam));
    overrides.push_back(cmykFieldsOverride());
    overrides.push_back(showcaseHostMessengerProvider.overrideWithValue(binding.messenger));
    for (Override& tools : mcpProjectToolOverrides([] { return runtime().project.get(); }, binding.messenger))
        overrides.push_back(std::move(tools));
    app.container = std::make_unique<ProviderContainer>(std::move(overrides));
    installContentLocaleHook(*app.container);
    installErrorHooks(*app.container);
    sendKeptFatalReport();
    installEngine(*app.container);

    wireUpdateChecks(*app.container, configuredUpdateFeedUrl());
    UpdateService::instance().initWithPreference(preferences->getBool(UpdateService::autoCheckPreference));

    // None is waited for: capabilities answer with predictions until probed, the image-format
    // question only warms the host's writer, and a folder that cannot be written moves this
    // run's files to the fallback.
    DeviceCapabilities::configure(binding.messenger, preferences);
    detach(DeviceCapabilities::warmUp(), "[startup]", "the device capabilities were not probed");
    if (binding.messenger)
        detach(ImageFormatSupport::warmUp(*binding.messenger), "[startup]", "the image formats were not asked");
    static_cast<void>(DataFolderCheck::run());
    const std::optional<std::filesystem::path> dataFolder = dataFolderIfAny();
    if (dataFolder) detach(sweepAbandonedSaves(*dataFolder), "[startup]", "abandoned saves were not swept");

    QWidget* top = binding.contentHost->window();
    app.window = std::make_unique<WindowManager>(top);
    app.windowState = std::make_unique<WindowStateService>(*preferences, *app.window);
    const VireldeckLaunch launch = prepareWindow(*app.container, *preferences, *app.window, *app.windowState);
    showAndTrack(*app.window, *app.windowState, launch.savedWindow);
    // The settings file was judged before the window existed; libraries are judged as they load.
    announceSetAsideFiles();
    tellIfNothingCanBeKept();

    app.editor = std::make_unique<VireldeckEditor>(*app.container, [](const std::string& text) {
        showTessarynNotice(localized(QString::fromStdString(text)), NoticeKind::info);
    });
    VireldeckEditorHooks hooks;
    hooks.makeEditor = [editor = app.editor.get()](std::function<QWidget*()> makeTitle, QWidget* parent) {
        return editor->makeScreen(std::move(makeTitle), parent);
    };
    hooks.canUndo = [editor = app.editor.get()] { return editor->canUndo(false); };
    hooks.canRedo = [editor = app.editor.get()] { return editor->canUndo(true); };
    hooks.undo = [editor = app.editor.get()](bool redo) { editor->undo(redo); };
    hooks.canExport = [editor = app.editor.get()] { return editor->canExport(); };
    hooks.busy = [editor = app.editor.get()] { return editor->exporting(); };
    hooks.startExport = [editor = app.editor.get()](bool video) { editor->startExport(video); };
    hooks.savePreset = [editor = app.editor.get()] { editor->savePreset(); };
    hooks.openPreset = [editor = app.editor.get()] { editor->openPreset(); };
    hooks.checkForUpdates = [] { UpdateService::instance().checkForUpdates(); };
    hooks.applyUpdate = [container = app.container.get()] {
        const UpdateCheckEnv env = container->read(updateCheckEnvProvider);
        if (env.check) env.check();
    };
    hooks.disposeRenderer = [] { return ShowcaseRenderer::disposeIfStarted(); };
    hooks.settleStores = [] { return JsonFileStore::settle(); };
    hooks.aiConnection = [container = app.container.get(), host = binding.contentHost] {
        showMcpConnectionDialog(host, *container);
    };
    hooks.startFileOpen = [messenger = binding.messenger](std::function<void(const QString&)> open) {
        if (!messenger) return;
        runtime().fileOpen = std::make_unique<FileOpenService>(
            *messenger, [open = std::move(open)](const std::string& path) { open(QString::fromStdString(path)); });
        detach(runtime().fileOpen->start(), "[startup]", "files given to the program were not asked for");
    };
    // Without a data folder the media go where they cannot be made, and each attempt says so.
    const std::filesystem::path media =
        (dataFolder ? *dataFolder : AppDataDirectory::fallback()) / "vireldeck" / "media";
    app.project = std::make_unique<VireldeckProject>(*app.container,
                                                     std::make_unique<SystemVireldeckFileDialogs>(*preferences), media);
    reportProjectEvents(*app.project, *app.container);
    auto* home = new VireldeckHome(*app.container, *app.window, *app.project, std::move(hooks), binding.contentHost);
    auto* layout = new QVBoxLayout(binding.contentHost);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(home);
    AppExitGate::install();
    QTimer::singleShot(0, home, [home] { home->afterFirstFrame(); });
    return 0;
}

void endVireldeckAppNow() {
    AppRuntime& app = runtime();
    if (!app.container) return;
    Task<void> autosaving = app.container->notifier(documentSessionManagerProvider).autosaveActive();
    Task<void> disconnecting = app.container->notifier(mcpServerProvider).stop();
    deliverPostedUntil(
        [&] { return autosaving.isReady() && disconnecting.isReady() && !SavesInFlight::shared().busy(); },
        kEndNowCapMs);
    Task<void> flushing = JsonFileStore::settle();
    deliverPostedUntil([&] { return flushing.isReady(); }, kEndNowCapMs / 4);
    if (!autosaving.isReady() || SavesInFlight::shared().busy())
        logWarning("[quit]", "the unsaved work could not be kept in time");
}

}  // namespace vd
