/*
 * Reads the index of the user's LUTs once and answers lookups by id with a name or picture bytes.
 * The first caller of load does the reading, while callers that arrive meanwhile are suspended and
 * resumed by readIndex. Lookups go to the listed entries first, then to the LUTs that opened
 * projects brought, which live only in memory. Ids become file names, so entries from the index
 * and from projects must both pass isUserLut.
 */
#include "engine/image/lut/user_lut_library.h"

#include "framework/io/outside_file.h"
#include "framework/logging/log.h"
#include "framework/storage/app_data_directory.h"

#include <algorithm>
#include <regex>
#include <stdexcept>
#include <variant>

namespace vd {

namespace fs = std::filesystem;

// Suspends a caller of load until the running read has ended. Its handle waits in _loadWaiters,
// which readIndex empties; once the library is loaded there is no suspension.
class UserLutLibrary::LoadAwaiter {
  public:
    explicit LoadAwaiter(UserLutLibrary& library) : _library(library) {}
    bool await_ready() const noexcept { return _library._loaded; }
    void await_suspend(std::coroutine_handle<> awaiting) { _library._loadWaiters.push_back(awaiting); }
    void await_resume() const noexcept {}

  private:
    UserLutLibrary& _library;
};

namespace {

constexpr const char* kFolder = "user_luts";

// An entry's text member: none when absent; an entry with a member of another type is skipped.
std::optional<std::string> textMember(const Json& entry, const char* key, bool& malformed) {
    const auto found = entry.find(key);
    if (found == entry.end() || found->is_null()) return std::nullopt;
    // The flag lets parseIndex tell a member of the wrong type, which it logs, from an absent one,
    // which it passes over silently.
    if (!found->is_string()) {
        malformed = true;
        return std::nullopt;
    }
    return found->get<std::string>();
}

}  // namespace

// The store is built from _preferences.get(), so _preferences must stay declared before _store:
// members are initialised in the order of their declaration.
UserLutLibrary::UserLutLibrary(std::shared_ptr<PreferenceStore> preferences)
    : _preferences(std::move(preferences)),
      _store(JsonFileStore::legacyJsonList(kFolder, "library.json", _preferences.get(), "tessaryn_user_luts", "luts")) {}

bool UserLutLibrary::isUserLut(std::string_view id) {
    // No dot or slash can match, so an id such as "user_a/b" is refused before it becomes part of
    // a path.
    static const std::regex pattern("^user_[A-Za-z0-9_-]{1,120}$");
    return std::regex_match(id.begin(), id.end(), pattern);
}

fs::path UserLutLibrary::folder() {
    return AppDataDirectory::resolveNow() / kFolder;
}

Task<void> UserLutLibrary::load() {
    if (!_loading) {
        // Set before the read can suspend, so that a second caller waits instead of reading the
        // index again.
        _loading = true;
        Task<void> reading = readIndex();
        co_await reading;
        co_return;
    }
    co_await LoadAwaiter(*this);
}

Task<void> UserLutLibrary::readIndex() {
    std::error_code ignored;
    fs::create_directories(folder(), ignored);
    Task<JsonStoreRead> reading = _store.read();
    const JsonStoreRead read = co_await reading;
    // A read without JSON is passed on as a null value, for which parseIndex returns no entries.
    for (UserLut& lut : parseIndex(read.json.value_or(Json())))
        if (std::none_of(_luts.begin(), _luts.end(), [&](const UserLut& held) { return held.id == lut.id; }))
            _luts.push_back(std::move(lut));
    // Set before any waiter runs: a resumed coroutine that calls load again then passes straight
    // through, instead of queueing in a list that is not resumed a second time.
    _loaded = true;
    const std::vector<std::coroutine_handle<>> waiters = std::move(_loadWaiters);
    for (const std::coroutine_handle<> waiter : waiters) waiter.resume();
    notifyListeners();
}

std::vector<UserLut> UserLutLibrary::parseIndex(const Json& index) {
    std::vector<UserLut> luts;
    if (!index.is_object()) return luts;
    const auto list = index.find("luts");
    if (list == index.end() || !list->is_array()) return luts;
    for (const Json& entry : *list) {
        if (!entry.is_object()) continue;
        bool malformed = false;
        const std::optional<std::string> id = textMember(entry, "id", malformed);
        const std::optional<std::string> name = textMember(entry, "name", malformed);
        // One bad entry is left out; the rest of the library stays usable.
        if (malformed) {
            logDebug("[luts]", "user LUT library: skipped an entry whose id or name is not text: " + entry.dump());
            continue;
        }
        if (!id || !name || !isUserLut(*id)) continue;
        if (std::any_of(luts.begin(), luts.end(), [&](const UserLut& lut) { return lut.id == *id; })) continue;
        luts.push_back(UserLut{*id, *name});
    }
    return luts;
}

std::optional<fs::path> UserLutLibrary::fileForId(std::string_view id) const {
    if (!isUserLut(id)) return std::nullopt;
    if (std::none_of(_luts.begin(), _luts.end(), [&](const UserLut& lut) { return lut.id == id; })) return std::nullopt;
    fs::path file = folder() / (std::string(id) + ".png");
    std::error_code error;
    // With the error code, a file check that fails counts as no file instead of throwing.
    if (!fs::is_regular_file(file, error)) return std::nullopt;
    return file;
}

std::optional<std::string> UserLutLibrary::bytesFor(std::string_view id) const {
    const std::optional<fs::path> file = fileForId(id);
    // A project's bytes are used only when no listed file is found; a file that exists but is
    // refused or cannot be read gives none.
    if (!file) {
        const auto brought = _projectLuts.find(id);
        if (brought == _projectLuts.end()) return std::nullopt;
        return brought->second.second;
    }
    // The limit is 64 << 20 = 67,108,864 bytes.
    OutsideFileOpen opened = openOutsideFile(*file, kMaxLutBytes);
    if (const auto* refusal = std::get_if<OutsideFileRefusal>(&opened)) {
        logDebug("[luts]", "user LUT " + std::string(id) + ": " + refusal->text);
        return std::nullopt;
    }
    try {
        return std::get<OutsideFile>(opened).readAll();
    } catch (const std::exception& error) {
        logDebug("[luts]", "user LUT " + std::string(id) + ": " + error.what());
        return std::nullopt;
    }
}

std::optional<std::string> UserLutLibrary::nameFor(std::string_view id) const {
    // An index entry is enough for a name, even if its file is gone, whereas bytesFor needs the
    // file or a project's copy.
    const auto found = std::find_if(_luts.begin(), _luts.end(), [&](const UserLut& lut) { return lut.id == id; });
    if (found != _luts.end()) return found->name;
    const auto brought = _projectLuts.find(id);
    if (brought == _projectLuts.end()) return std::nullopt;
    return brought->second.first;
}

void UserLutLibrary::restoreFromBytes(const std::string& id, const std::string& name, const std::string& bytes) {
    if (!isUserLut(id)) throw std::invalid_argument("Invalid user LUT id: \"" + id + "\"");
    // A listed id whose file is missing passes this test, so a project can supply the picture the
    // library lacks.
    if (fileForId(id) || _projectLuts.contains(id)) return;
    _projectLuts.emplace(id, std::pair(name, bytes));
    notifyListeners();
}

}  // namespace vd
