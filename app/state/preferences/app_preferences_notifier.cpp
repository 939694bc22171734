/*
 * Loads the application-wide preferences and writes changes back. build() reads the plain values
 * at once, then a zero timer starts loadStores(), which loads the projects folder, the watermark
 * preset and the brand kits in turn and opens the _loaded gate at the end. setBrandKits() and
 * saveBrandKits() do nothing until a load has set brandKitsLoaded. The loads check their copy of
 * _alive after waiting for a store, as the object may be gone by then.
 */
#include "state/preferences/app_preferences_notifier.h"

#include "core/config/preference_store_provider.h"
#include "core/constants/checker_presets.h"
#include "framework/io/own_file_read.h"
#include "framework/logging/log.h"
#include "framework/prefs/preference_store.h"
#include "framework/storage/app_data_directory.h"
#include "state/services/analytics_providers.h"

#include <QTimer>

#include <nlohmann/json.hpp>

#include <exception>
#include <filesystem>
#include <stdexcept>

namespace vd {

namespace fs = std::filesystem;

namespace {

constexpr const char* kTag = "AppPreferences";

std::string key(std::string_view name) {
    return std::string(name);
}

// Rethrows to get at the message, so it also serves catch (...) blocks. A null pointer or
// something not derived from std::exception gives the fixed text.
std::string errorText(std::exception_ptr error) {
    try {
        if (error) std::rethrow_exception(error);
    } catch (const std::exception& e) {
        return e.what();
    } catch (...) {
    }
    return "unknown error";
}

// Kit ids come from a file the user (or anything else) may have edited; one that is not a
// plain file name must not lead the logo paths outside the brand folder.
bool isPlainName(const std::string& name) {
    // Both separators are refused on every platform, so ../x fails. System calls end a path at a
    // NUL byte, so a name holding one would point at another file than its full text says.
    return !name.empty() && name != "." && name != ".." && name.find_first_of("/\\") == std::string::npos &&
           name.find('\0') == std::string::npos;
}

// None for a file that is not there or was set aside (a pipe, a file past the cap).
std::optional<FileBytes> readFileIfPresent(const fs::path& path) {
    const OwnFileRead read = readOwnFile(path, kMaxStatePictureBytes, kTag);
    // Throwing keeps a failed read apart from an absent file; the callers log it and keep the
    // preset or kit without its picture.
    if (read.status == OwnFileStatus::unreadable) throw std::runtime_error(read.problem);
    if (read.status != OwnFileStatus::sound) return std::nullopt;
    return FileBytes(read.bytes.begin(), read.bytes.end());
}

// kitId goes into the path as it is, so isPlainName() has to accept it before this is called.
fs::path brandLogoPath(const fs::path& dataDir, const std::string& kitId) {
    return dataDir / "brand" / kitId / "logo.png";
}

}  // namespace

AppPreferencesNotifier::AppPreferencesNotifier() = default;

// The timer callback and the coroutines hold copies of this pointer, so they can read the flag
// after the object is gone.
AppPreferencesNotifier::~AppPreferencesNotifier() {
    *_alive = false;
}

AppPreferences AppPreferencesNotifier::build(Ref& ref) {
    _preferences = ref.read(preferenceStoreProvider);
    _codecs = ref.read(preferenceCodecsProvider);
    PreferenceStore* preferences = _preferences.get();
    _projectsStore = std::make_unique<JsonFileStore>("projects", "folder.json", preferences, "tessaryn_projects_folder",
                                                     [](const PreferenceStore& store) -> std::optional<Json> {
                                                         // Wraps the bare path from the preference in the
                                                         // {"path": ...} object that loadProjectsFolder()
                                                         // looks for; an empty path counts as none.
                                                         const std::optional<std::string> path =
                                                             store.getString("tessaryn_projects_folder");
                                                         if (!path || path->empty()) return std::nullopt;
                                                         return Json{{"path", *path}};
                                                     });
    _watermarkStore =
        std::make_unique<JsonFileStore>("watermark", "preset.json", preferences, "tessaryn_watermark_preset");
    _brandStore = std::make_unique<JsonFileStore>("brand", "library.json", preferences, "tessaryn_brand_kit");

    AppPreferences prefs;
    if (const auto checker = preferences->getString(key(AppPreferences::checkerPresetKey)))
        prefs.checkerPresetId = CheckerPresets::byId(*checker).id;
    // A value that was never stored keeps the default from AppPreferences, such as true for
    // shareUsageData.
    prefs.invertMouseScroll =
        preferences->getBool(key(AppPreferences::invertMouseScrollKey)).value_or(prefs.invertMouseScroll);
    prefs.shareUsageData = preferences->getBool(key(AppPreferences::shareUsageDataKey)).value_or(prefs.shareUsageData);
    prefs.mcpAutoStart = preferences->getBool(key(AppPreferences::mcpAutoStartKey)).value_or(prefs.mcpAutoStart);
    prefs.consentResolved = true;
    prefs.showGroupFolderIcon =
        preferences->getBool(key(AppPreferences::groupFolderIconKey)).value_or(prefs.showGroupFolderIcon);

    if (!_started) {
        _started = true;
        // The first values from disk are published on the next turn, after build() has returned.
        // Nothing is left waiting for that turn, so a holder gone before it leaves nothing behind.
        QTimer::singleShot(0, [this, alive = _alive, gate = _loaded]() mutable {
            if (*alive)
                static_cast<void>(loadStores());
            else
                gate.open();
        });
    }
    return prefs;
}

Task<void> AppPreferencesNotifier::loadStores() {
    // Flag and gate are copied before the first wait, so the gate can be opened at the end even if
    // the object is gone.
    const std::shared_ptr<bool> alive = _alive;
    LoadGate gate = _loaded;
    // Needs no try here because loadProjectsFolder() catches its own errors. The other two are
    // wrapped so that one failing store holds up neither the next load nor the gate.
    co_await loadProjectsFolder();
    if (*alive) {
        try {
            co_await loadWatermarkPreset();
        } catch (...) {
            logDebug(kTag,
                     "a preference store failed to load (" + errorText(std::current_exception()) + ") - continuing");
        }
    }
    if (*alive) {
        try {
            co_await loadBrandKits();
        } catch (...) {
            logDebug(kTag,
                     "a preference store failed to load (" + errorText(std::current_exception()) + ") - continuing");
        }
    }
    gate.open();
}

Task<void> AppPreferencesNotifier::loadProjectsFolder() {
    const std::shared_ptr<bool> alive = _alive;
    try {
        const JsonStoreRead read = co_await _projectsStore->read();
        if (!*alive) co_return;
        _projectsReadFailed = !read.resolved;
        if (read.json) {
            // find() gives end() for JSON that is not an object, so such a file, like a path that
            // is empty or no string, leaves the folder as it was.
            const auto path = read.json->find("path");
            if (path != read.json->end() && path->is_string() && !path->get<std::string>().empty())
                setState(state().copyWith({}, {}, {}, {}, {}, {}, path->get<std::string>()));
        }
    } catch (...) {
        logDebug(kTag,
                 "projects folder could not be loaded (" + errorText(std::current_exception()) + ") - continuing");
    }
}

Task<void> AppPreferencesNotifier::loadWatermarkPreset() {
    const std::shared_ptr<bool> alive = _alive;
    const JsonStoreRead read = co_await _watermarkStore->read();
    if (!*alive || !read.resolved) co_return;
    std::optional<Json> preset;
    std::optional<FileBytes> logo;
    if (read.json) {
        try {
            preset = _codecs.readWatermarkPreset ? _codecs.readWatermarkPreset(*read.json)
                                                 : watermarkPresetWithoutLogoId(*read.json);
            // The inner try keeps the preset when only its logo fails; a failing preset drops
            // both.
            try {
                logo = readFileIfPresent(AppDataDirectory::resolveNow() / "watermark" / "preset_logo.png");
            } catch (const std::exception& error) {
                logDebug(kTag,
                         std::string("watermark preset: logo unreadable (") + error.what() + ") - keeping the preset");
            }
        } catch (const std::exception& error) {
            logDebug(kTag, std::string("watermark preset is malformed (") + error.what() + ") - leaving defaults");
            preset.reset();
            logo.reset();
        }
    }
    // The state is copied after the wait, so changes made meanwhile stay. The fields are assigned
    // directly because an absent preset must empty them, and copyWith() would take nullopt as no
    // change.
    AppPreferences next = state();
    next.watermarkPresetLoaded = true;
    next.watermarkPreset = std::move(preset);
    next.watermarkPresetLogoBytes = std::move(logo);
    setState(std::move(next));
}

Task<void> AppPreferencesNotifier::loadBrandKits() {
    const std::shared_ptr<bool> alive = _alive;
    const JsonStoreRead read = co_await _brandStore->read();
    if (!*alive || !read.resolved) co_return;
    // Nothing stored is a valid result, so the library counts as loaded and may be written.
    if (!read.json) {
        setState(state().copyWith({}, {}, {}, {}, {}, {}, {}, {}, {}, {}, {}, true));
        co_return;
    }
    // brandKitsLoaded stays false here and after a decoding error, so saveBrandKits() refuses and
    // the file keeps its content.
    if (!_codecs.readBrandKits) {
        logDebug(kTag, "brand kits cannot be read in this build - left untouched on disk");
        co_return;
    }
    DecodedBrandKits decoded;
    try {
        decoded = _codecs.readBrandKits(*read.json);
    } catch (const std::exception& error) {
        logDebug(kTag, std::string("brand library is malformed (") + error.what() + ") - left untouched on disk");
        co_return;
    }
    if (!decoded.kits.isNotEmpty()) {
        setState(state().copyWith({}, {}, {}, {}, {}, {}, {}, {}, {}, StoredBrandKits{}, {}, true));
        co_return;
    }
    const fs::path dataDir = AppDataDirectory::resolveNow();
    const std::string& firstId = decoded.kits.kitIds.front();
    // In a migrated library the single brand/logo.png goes to the first kit: with the id k1 it
    // becomes brand/k1/logo.png. rename() creates no folders, hence create_directories() before
    // it.
    if (decoded.migrated && isPlainName(firstId)) {
        try {
            const fs::path from = dataDir / "brand" / "logo.png";
            const fs::path to = brandLogoPath(dataDir, firstId);
            if (fs::exists(from)) {
                fs::create_directories(to.parent_path());
                fs::rename(from, to);
            }
        } catch (const std::exception&) {
            // The kit stays usable without its old logo.
        }
    }
    std::map<std::string, FileBytes> logos;
    for (const std::string& id : decoded.kits.kitIds) {
        // A kit with such an id goes without its logo but is still published below.
        if (!isPlainName(id)) {
            logDebug(kTag, "brand kit " + id + ": logo unreadable (not a plain kit id) - keeping the kit");
            continue;
        }
        try {
            if (std::optional<FileBytes> bytes = readFileIfPresent(brandLogoPath(dataDir, id)))
                logos.emplace(id, std::move(*bytes));
        } catch (const std::exception& error) {
            logDebug(kTag, "brand kit " + id + ": logo unreadable (" + error.what() + ") - keeping the kit");
        }
    }
    // Must come before the save, which refuses while brandKitsLoaded is false. If that save
    // throws, loadStores() logs it and the kits stay in the state.
    setState(state().copyWith({}, {}, {}, {}, {}, {}, {}, {}, {}, decoded.kits, std::move(logos), true));
    // An upgraded or taken-over library is written in its current form at once.
    if (read.fromLegacy || decoded.migrated) co_await saveBrandKits(decoded.kits);
}

Task<void> AppPreferencesNotifier::saveBrandKits(StoredBrandKits kits) {
    if (!state().brandKitsLoaded) {
        logDebug(kTag, "brand kits not loaded yet - refusing to overwrite the stored library");
        co_return;
    }
    // With no kits left the store is cleared instead of being given an empty library.
    if (!kits.isNotEmpty()) {
        co_await _brandStore->clear();
    } else {
        Task<void> write = _brandStore->write(kits.library);
        co_await write;
    }
}

Task<void> AppPreferencesNotifier::setBrandKits(StoredBrandKits kits) {
    // Checked before the state changes, since saveBrandKits() would refuse and the state would
    // then differ from the stored library.
    if (!state().brandKitsLoaded) {
        logDebug(kTag, "brand kits not loaded yet - refusing to overwrite the stored library");
        co_return;
    }
    setState(state().copyWith({}, {}, {}, {}, {}, {}, {}, {}, {}, kits));
    co_await saveBrandKits(std::move(kits));
}

Task<void> AppPreferencesNotifier::setShareUsageData(bool value) {
    // An unchanged value ends here, so the store is not written and the sharing change is not
    // applied a second time.
    if (!*_alive || value == state().shareUsageData) co_return;
    setState(state().copyWith({}, {}, value));
    _preferences->setBool(key(AppPreferences::shareUsageDataKey), value);
    applyUsageSharingChange(ref().container(), value);
}

Task<void> AppPreferencesNotifier::toggleShareUsageData() {
    co_await setShareUsageData(!state().shareUsageData);
}

Task<void> AppPreferencesNotifier::setMcpAutoStart(bool value) {
    if (!*_alive || value == state().mcpAutoStart) co_return;
    setState(state().copyWith({}, {}, {}, value));
    _preferences->setBool(key(AppPreferences::mcpAutoStartKey), value);
}

Task<void> AppPreferencesNotifier::setProjectsFolder(std::optional<std::string> path) {
    // An empty path means no folder, so it takes the clearing branch below.
    if (path && path->empty()) path.reset();
    if (!*_alive || path == state().projectsFolder) co_return;
    // path is passed as a copy because it is needed again below. The last argument is
    // clearProjectsFolder: an absent path alone would leave the old folder in place.
    setState(state().copyWith({}, {}, {}, {}, {}, {}, path, {}, {}, {}, {}, {}, {}, !path));
    if (!path) {
        co_await _projectsStore->clear();
        co_return;
    }
    Json stored = Json{{"path", *path}};
    // loadProjectsFolder() sets _projectsReadFailed when the store's read was not resolved; the
    // new path then goes through replace() rather than write().
    Task<void> write =
        _projectsReadFailed ? _projectsStore->replace(std::move(stored)) : _projectsStore->write(std::move(stored));
    co_await write;
}

const NotifierProvider<AppPreferencesNotifier> appPreferencesProvider;

}  // namespace vd
