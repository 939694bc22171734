/*
 * Supplies the default functions that the showcase screen controls reach through providers, and
 * keeps the recently used media in step with its store. The choosers share one path: a provider's
 * function gathers the extensions, reads the preference store at the moment of the call and awaits
 * the sandboxed picker, which starts from the last remembered folder. Picture sizes are read on a
 * worker thread, while posters go through a cache shared by the copies of one loader. The recent
 * media holder wraps a notifier of its own, so what that notifier learns must be passed on with
 * setState before watchers see it.
 */
#include "ui/showcase/screen_source/showcase_screen_media_providers.h"

#include "core/config/preference_store_provider.h"
#include "engine/image/extensions/image_service.h"
#include "framework/async/thread_hop.h"
#include "framework/async/worker_pool.h"
#include "services/showcase/media/showcase_screen_media.h"
#include "services/storage/file_dialog_directory.h"
#include "state/showcase/edit_scope/showcase_live_scene_registry.h"
#include "ui/file_panels/panel_start_folder.h"
#include "ui/file_panels/sandboxed_file_picker.h"
#include "ui/showcase/screen_source/showcase_media_files.h"

#include <QPointer>

namespace vd {

const std::set<std::string>& showcaseScreenVideoExtensions() {
    static const std::set<std::string> extensions{"mp4", "mov", "m4v"};
    return extensions;
}

namespace {

std::vector<std::string> imageServiceExtensions() {
    // The order the open panel lists them in: the common kinds first.
    std::vector<std::string> out = ImageService::supportedExtensions();
    // Appends just those picture extensions the image service did not list, so its order stays in
    // front and no entry is repeated by this step.
    for (const std::string& extension : showcaseScreenPictureExtensions())
        if (std::find(out.begin(), out.end(), extension) == out.end()) out.push_back(extension);
    return out;
}

// The parameters are taken by value because the coroutine suspends several times and its frame
// must own them. The result is nullopt when the picker yields nothing; otherwise it holds the
// picked paths in the picker's order.
Task<std::optional<std::vector<std::string>>> pickFiles(std::shared_ptr<PreferenceStore> preferences,
                                                        std::vector<std::string> extensions, bool multiple,
                                                        PanelFolderKind firstFolder) {
    std::optional<std::string> folder;
    // Without a preference store the folder stays empty, and panelStartFolder has only firstFolder
    // to go by.
    if (preferences) {
        Task<std::optional<std::string>> last = FileDialogDirectory::last(*preferences, FileDialogPurpose::importImage);
        folder = co_await last;
    }
    Task<std::optional<std::vector<PickedFile>>> picking = SandboxedFilePicker::pickAndBookmark(
        PickFileType::custom, multiple, std::move(extensions), panelStartFolder(folder, firstFolder));
    std::optional<std::vector<PickedFile>> picked = co_await picking;
    if (!picked) co_return std::nullopt;
    std::vector<std::string> paths;
    for (const PickedFile& file : *picked) paths.push_back(file.path);
    // The first path alone is remembered. The same purpose is used here and for the read above
    // whatever the extensions were, so choosing a video also updates the entry that the icon
    // choosers read.
    if (!paths.empty() && preferences) {
        Task<void> remembering =
            FileDialogDirectory::rememberFile(*preferences, FileDialogPurpose::importImage, paths.front());
        co_await remembering;
    }
    co_return paths;
}

Task<std::optional<std::string>> pickOne(std::shared_ptr<PreferenceStore> preferences,
                                         std::vector<std::string> extensions, PanelFolderKind firstFolder) {
    Task<std::optional<std::vector<std::string>>> picking =
        pickFiles(std::move(preferences), std::move(extensions), false, firstFolder);
    std::optional<std::vector<std::string>> paths = co_await picking;
    // Any count other than one becomes nullopt, so front() is never called on an empty list.
    if (!paths || paths->size() != 1) co_return std::nullopt;
    co_return paths->front();
}

}  // namespace

const Provider<ShowcaseScreenFilePick> showcaseScreenFilePickProvider([](Ref& ref) -> ShowcaseScreenFilePick {
    // The function outlives this build call, so it keeps the container rather than the Ref. The
    // container must therefore outlive each call of the function.
    ProviderContainer* container = &ref.container();
    return [container](std::optional<ShowcaseScreenKind> kind) -> Task<std::optional<std::string>> {
        std::vector<std::string> extensions;
        const std::vector<std::string> videos{"mp4", "mov", "m4v"};
        // An absent kind compares unequal to video and takes the other branch: it offers the
        // picture extensions followed by mp4, mov and m4v, and starts in the pictures folder.
        if (kind == ShowcaseScreenKind::video) {
            extensions = videos;
        } else {
            extensions = imageServiceExtensions();
            if (!kind) extensions.insert(extensions.end(), videos.begin(), videos.end());
        }
        const PanelFolderKind first =
            kind == ShowcaseScreenKind::video ? PanelFolderKind::videos : PanelFolderKind::pictures;
        return pickOne(container->read(preferenceStoreProvider), std::move(extensions), first);
    };
});

const Provider<ShowcaseOwnIconPick> showcaseOwnIconPickProvider([](Ref& ref) -> ShowcaseOwnIconPick {
    ProviderContainer* container = &ref.container();
    return [container]() {
        return pickOne(container->read(preferenceStoreProvider), imageServiceExtensions(), PanelFolderKind::pictures);
    };
});

const Provider<ShowcaseDecoyIconsPick> showcaseDecoyIconsPickProvider([](Ref& ref) -> ShowcaseDecoyIconsPick {
    ProviderContainer* container = &ref.container();
    return [container]() {
        return pickFiles(container->read(preferenceStoreProvider), imageServiceExtensions(), true,
                         PanelFolderKind::pictures);
    };
});

const Provider<ShowcaseImageSizeRead> showcaseImageSizeReadProvider([](Ref&) -> ShowcaseImageSizeRead {
    // An SVG's size is known only once the whole document is read: never on the UI thread.
    return [](std::string path) -> Task<std::optional<QSize>> {
        const Executor onWorker = workerPoolExecutor();
        // The path is moved into the closure, so the worker reads its own string while this
        // coroutine is suspended.
        OffThreadAwaiter<std::optional<QSize>> reading(
            onWorker, [path = std::move(path)] { return showcaseReadPictureSize(path); });
        co_return co_await reading;
    };
});

const Provider<ShowcaseScreenBackdropLoad> showcaseScreenBackdropLoadProvider([](Ref&) -> ShowcaseScreenBackdropLoad {
    // The path may come from a preset or a tool: only a regular file within the caps is decoded.
    return [](std::string path) { return showcaseScreenBackdropLoad(std::move(path), kShowcaseMaxPicturePixels); };
});

const Provider<ShowcaseVideoPosterLoad> showcaseVideoPosterLoadProvider([](Ref& ref) -> ShowcaseVideoPosterLoad {
    // The host's decoder reads the first frames, one loader (and its cache) for the container;
    // without a host there is nothing to decode with, and every well shows its missing face.
    if (BinaryMessenger* messenger = ref.watch(showcaseHostMessengerProvider))
        return showcaseVideoPosterLoaderFor(NativeVideoDecoder(*messenger));
    return [](std::string) -> Task<ShowcaseVideoPoster> { co_return ShowcaseVideoPoster{}; };
});

ShowcaseVideoPosterLoad showcaseVideoPosterLoaderFor(NativeVideoDecoder decoder) {
    // Whether screen video can be played is asked each time the cache runs this loader, not once
    // when the loader is made.
    auto cache = std::make_shared<ShowcaseVideoPosterCache>([decoder](std::string path) {
        return showcaseLoadVideoPoster(decoder, std::move(path), showcaseCanPlayScreenVideo());
    });
    // The returned function owns the cache through the shared pointer: its copies use the same
    // posters, and the cache goes when the last copy does.
    return [cache](std::string path) { return cache->get(std::move(path)); };
}

// Returns at once with whatever the store holds. If the stored lists are still being read, a
// detached coroutine publishes the state again when they have settled.
ShowcaseRecentMedia ShowcaseRecentMediaHolder::build(Ref&) {
    _store = std::make_shared<ShowcaseRecentMediaNotifier>();
    // Starts the read: without it the stored lists were never taken, and the wait below never ended.
    static_cast<void>(_store->build());
    Task<void> settling = _store->settled();
    if (settling.isReady()) return _store->state();
    // Takes the stored lists once they are read; additions made meanwhile stay on top.
    std::weak_ptr<ShowcaseRecentMediaNotifier> weak = _store;
    // The lambda captures nothing and takes its values as parameters, because parameters are
    // copied into the coroutine frame whereas captures would die with this temporary closure. The
    // raw self is touched only if the weak pointer still locks: the holder owns the store, so a
    // living store stands for a living holder. Handing the shared pointer to a longer-lived owner
    // would break that check.
    [](ShowcaseRecentMediaHolder* self, std::weak_ptr<ShowcaseRecentMediaNotifier> weak,
       Task<void> settling) -> Task<void> {
        co_await settling;
        if (std::shared_ptr<ShowcaseRecentMediaNotifier> now = weak.lock()) self->setState(now->state());
    }(this, weak, std::move(settling));
    return _store->state();
}

// Does nothing for an empty path or before build() has made the store. The store applies the
// change first, then its new state is published to this holder's watchers.
void ShowcaseRecentMediaHolder::add(ShowcaseRecentKind kind, const std::string& path) {
    if (path.empty() || !_store) return;
    _store->add(kind, path);
    setState(_store->state());
}

const NotifierProvider<ShowcaseRecentMediaHolder> showcaseRecentMediaProvider;

}  // namespace vd
