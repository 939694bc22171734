/*
 * Saves the current Showcase to a preset file and loads one back, as coroutines that wait on file
 * panels. Both actions reach the panels through the seams provider, catch what is thrown while
 * they wait, and report the outcome as a notice; a cancelled panel ends them silently. Opening
 * runs in a fixed order: read the text, wait for the asset catalog, decode against its devices,
 * drop refused media, commit, then reset the workspace. The widget that started it may disappear
 * during the waits, so it is tracked weakly and checked before the commit.
 */
#include "ui/showcase/presets/showcase_preset_actions.h"

#include "core/config/preference_store_provider.h"
#include "core/l10n/localized.h"
#include "framework/async/timeout.h"
#include "framework/io/atomic_file_write.h"
#include "framework/logging/log.h"
#include "framework/providers/provider_container.h"
#include "services/storage/file_dialog_directory.h"
#include "services/vireldeck/vireldeck_media.h"
#include "services/vireldeck/vireldeck_media_rule.h"
#include "state/showcase/edit_scope/showcase_edit_commits.h"
#include "state/showcase/scene/showcase_scene_providers.h"
#include "state/showcase/workspace/showcase_workspace_notifier.h"
#include "state/studio/appicon_studio_controller.h"
#include "ui/file_panels/panel_start_folder.h"
#include "ui/file_panels/sandboxed_file_picker.h"
#include "ui/widgets/tessaryn_notice_controller.h"

#include <QPointer>

#include <nlohmann/json.hpp>

#include <set>

namespace vd {
namespace {

// A catalog that fails to load is only logged by its holder, so the wait has a limit.
constexpr std::chrono::seconds kCatalogWait{30};

// Waits until the catalog has loaded; throws what its build throws.
Task<ShowcaseAssetCatalog> loadedCatalog(ProviderContainer& container) {
    // Loops because a change of the provider may still carry no catalog. Nothing suspends between
    // the read and the creation of the change waiter, so the coroutine gives up no control between
    // seeing no value and starting to listen.
    for (;;) {
        const std::optional<ShowcaseAssetCatalog> catalog = container.read(showcaseLatestCatalogProvider);
        if (catalog) co_return *catalog;
        detail::NextChange<std::optional<ShowcaseAssetCatalog>> change(
            container.elementFor(showcaseLatestCatalogProvider));
        co_await change;
    }
}

// Turns an expired wait into an exception, so that openShowcasePreset handles a catalog that never
// arrives in the same catch as a failed read.
Task<ShowcaseAssetCatalog> catalogInTime(ProviderContainer& container) {
    Task<ShowcaseAssetCatalog> waiting = loadedCatalog(container);
    std::optional<ShowcaseAssetCatalog> catalog = co_await withTimeout(std::move(waiting), kCatalogWait);
    if (!catalog) throw std::runtime_error("the Showcase catalog did not load");
    co_return std::move(*catalog);
}

}  // namespace

// The English message is the lookup key for its translation, so rewording it in the preset code
// also changes the key looked up here.
QString showcasePresetErrorText(const ShowcasePresetResult& result) {
    const std::optional<std::string> message = showcasePresetErrorMessage(result);
    return message ? localized(QString::fromStdString(*message)) : QString();
}

// Answers false only when no path was picked; a failure travels to the caller as an exception. The
// parameters are taken by value because the coroutine still needs them after it has suspended.
// Without a preference store the panel still opens, but no folder is looked up or remembered.
Task<bool> saveShowcasePresetFile(std::shared_ptr<PreferenceStore> preferences, std::string suggestedName,
                                  std::string text) {
    std::optional<std::string> folder;
    if (preferences) folder = co_await FileDialogDirectory::last(*preferences, FileDialogPurpose::exportFile);
    std::vector<std::string> extensions{"tnshowcase"};
    std::string title = localized("Save Preset").toStdString();
    const std::optional<std::string> path = co_await SandboxedFilePicker::pickSavePath(
        extensions, suggestedName, panelStartFolder(folder, PanelFolderKind::home), title);
    if (!path) co_return false;
    // A crash mid-write leaves the old file or the new one whole, never a torn one.
    writeFileAtomically(std::filesystem::path(*path), text);
    // Comes after the write, so a write that throws does not change the remembered folder.
    if (preferences) co_await FileDialogDirectory::rememberFile(*preferences, FileDialogPurpose::exportFile, *path);
    co_return true;
}

// Looks up the folder under the same purpose as saving, so a preset just saved is offered where it
// was written. It accepts more extensions than the single one that saving uses.
Task<std::optional<std::string>> openShowcasePresetFile(std::shared_ptr<PreferenceStore> preferences) {
    std::optional<std::string> folder;
    if (preferences) folder = co_await FileDialogDirectory::last(*preferences, FileDialogPurpose::exportFile);
    std::vector<std::string> extensions{"tnshowcase", "showcase", "tessarynshowcase", "json"};
    const std::optional<std::vector<PickedFile>> picked = co_await SandboxedFilePicker::pickAndBookmark(
        PickFileType::custom, false, extensions, panelStartFolder(folder, PanelFolderKind::home), true);
    // A cancelled panel, an empty choice and a file without bytes all give no text, on which
    // openShowcasePreset stops without a notice.
    if (!picked || picked->empty() || !picked->front().bytes) co_return std::nullopt;
    // Malformed sequences become U+FFFD rather than refusing the file.
    co_return QString::fromUtf8(*picked->front().bytes).toStdString();
}

const Provider<ShowcasePresetSeams> showcasePresetSeamsProvider([](Ref& ref) {
    // Watched rather than read, so the seams are rebuilt when the store changes. Each closure
    // shares ownership of the store and can outlive this build.
    std::shared_ptr<PreferenceStore> preferences = ref.watch(preferenceStoreProvider);
    return ShowcasePresetSeams{
        .save = [preferences](std::string name,
                              std::string text) { return saveShowcasePresetFile(preferences, name, text); },
        .open = [preferences]() { return openShowcasePresetFile(preferences); },
    };
});

Task<void> saveShowcasePreset(ProviderContainer& container) {
    // A copy of the state, taken before the first suspension. The preset text is encoded from it
    // before the panel opens, so edits made while the panel is up do not reach the file.
    const AppIconStudioState studio = container.read(appIconStudioProvider);
    if (!studio.showcase) co_return;
    const ShowcasePresetSeams seams = container.read(showcasePresetSeamsProvider);
    bool saved = false;
    std::exception_ptr failure;
    try {
        std::string name = showcasePresetFileName(studio.brief.name());
        std::string text = encodeShowcasePreset(*studio.showcase);
        saved = co_await seams.save(std::move(name), std::move(text));
    } catch (...) {
        failure = std::current_exception();
    }
    if (failure) {
        logFailure("[showcase]", "save preset", failure);
        showTessarynNotice(localized("The preset could not be saved."), NoticeKind::error);
        co_return;
    }
    // False means the user cancelled, which needs no notice.
    if (saved) showTessarynNotice(localized("Preset saved."), NoticeKind::success);
}

Task<void> openShowcasePreset(ProviderContainer& container, QObject* context) {
    // The panel and the catalog wait can outlast the context object. The pointer turns null when
    // that object is destroyed, and it is tested after each of the two waits.
    QPointer<QObject> alive = context;
    const ShowcasePresetSeams seams = container.read(showcasePresetSeamsProvider);
    std::optional<std::string> text;
    std::optional<ShowcaseAssetCatalog> catalog;
    std::exception_ptr failure;
    try {
        text = co_await seams.open();
        if (text && alive) catalog = co_await catalogInTime(container);
    } catch (...) {
        failure = std::current_exception();
    }
    if (failure) {
        logFailure("[showcase]", "open preset", failure);
        showTessarynNotice(localized("The preset could not be opened."), NoticeKind::error);
        co_return;
    }
    if (!text || !catalog || !alive) co_return;

    // Decoding is given the device ids this edition offers, which is why the catalog must be
    // loaded first.
    std::set<std::string> known;
    for (const ShowcaseCatalogEntry& device : catalog->devicesForEdition()) known.insert(device.id);
    const ShowcasePresetResult result = decodeShowcasePreset(*text, known);
    const auto* ok = std::get_if<ShowcasePresetOk>(&result);
    if (!ok) {
        showTessarynNotice(showcasePresetErrorText(result), NoticeKind::error);
        co_return;
    }
    // A preset may come from anyone: its media settings keep only files this computer's user chose.
    std::vector<std::string> dropped;
    // The rule works on JSON, so the timeline is wrapped under "showcase" and read back from the
    // same key. With nothing dropped, the decoded timeline is used directly and skips that round
    // trip.
    const Json media =
        VireldeckMediaRule::standard().withoutRefused(Json{{"showcase", ok->timeline.toJson()}}, dropped);
    const ShowcaseTimeline preset = dropped.empty() ? ok->timeline : ShowcaseTimeline::fromJson(media["showcase"]);
    for (const std::string& path : dropped)
        showTessarynNotice(localized("%@ is outside the preset and was left out.",
                                     {QString::fromStdString(vireldeckFileNameOf(path))}),
                           NoticeKind::warning);
    // The edit ignores the timeline it is given and puts the preset in its place. The workspace is
    // reset afterwards, because a selection or playhead position from the replaced timeline need
    // not fit the new one.
    commitShowcaseEdit(
        container, alive.data(), [preset](const ShowcaseTimeline&) { return preset; }, "Open preset");
    ShowcaseWorkspaceNotifier& workspace = container.notifier(showcaseWorkspaceProvider);
    workspace.pause();
    workspace.clearSelection();
    workspace.seek(0, preset);
    showTessarynNotice(localized("Preset opened."), NoticeKind::success);
}

std::vector<TessarynMenuEntry> showcasePresetMenuEntries(ProviderContainer& container, QObject* context) {
    TessarynMenuItem save;
    save.label = localized("Save preset...");
    // Nothing waits for the discarded task; the action reports through its own notices. The
    // container is captured by reference, so it has to outlive the menu entries.
    save.onSelected = [&container]() { static_cast<void>(saveShowcasePreset(container)); };
    TessarynMenuItem open;
    open.label = localized("Open preset...");
    QPointer<QObject> where = context;
    // The menu can outlive the context, so the pointer is tested again when the entry is chosen.
    open.onSelected = [&container, where]() {
        if (where) static_cast<void>(openShowcasePreset(container, where.data()));
    };
    return {std::move(save), std::move(open)};
}

}  // namespace vd
