/*
 * Reads the user's looks from a JSON store a single time and shares the outcome with overlapping
 * load() calls. The first caller runs read(), while later ones wait as stored coroutine handles
 * until it finishes. Waiters resume before listeners are notified, whether or not the read
 * succeeded.
 */
#include "services/develop_preset/user_look_library.h"

#include <algorithm>
#include <utility>

namespace vd {

class UserLookLibrary::LoadAwaiter {
  public:
    explicit LoadAwaiter(UserLookLibrary& library) : _library(library) {}
    bool await_ready() const noexcept { return _library._loaded; }
    // The handle is not owned here; it stays in the library's list until read() takes the list and
    // resumes it.
    void await_suspend(std::coroutine_handle<> handle) { _library._waiters.push_back(handle); }
    void await_resume() const noexcept {}

  private:
    UserLookLibrary& _library;
};

UserLookLibrary& UserLookLibrary::instance() {
    static UserLookLibrary library;
    return library;
}

UserLookLibrary::UserLookLibrary() : _store("user_looks", "library.json") {}

std::vector<DevelopPreset> UserLookLibrary::parse(const Json& library) {
    std::vector<DevelopPreset> looks;
    const auto list = library.is_object() ? library.find("looks") : library.end();
    if (!library.is_object() || list == library.end() || !list->is_array()) return looks;
    for (const Json& element : *list) {
        std::optional<DevelopPreset> look = DevelopPreset::fromJson(element);
        // Presets whose id lacks this prefix are dropped, so the library holds only ids that start
        // with it.
        if (!look || !look->id.starts_with("ulook_")) continue;
        if (std::none_of(looks.begin(), looks.end(), [&](const DevelopPreset& held) { return held.id == look->id; }))
            looks.push_back(std::move(*look));
    }
    return looks;
}

Task<void> UserLookLibrary::load() {
    if (_loaded) co_return;
    if (_loading) {
        co_await LoadAwaiter(*this);
        co_return;
    }
    _loading = true;
    co_await read();
}

Task<void> UserLookLibrary::read() {
    try {
        const JsonStoreRead stored = co_await _store.read();
        // Taken before parsing, so it is kept even when the store held no JSON.
        _resolved = stored.resolved;
        if (stored.json) _looks = parse(*stored.json);
    } catch (const std::exception&) {
        // The store has logged why; the library stays empty.
    }
    // Reached after an exception too; otherwise the waiting coroutines would stay suspended for
    // good.
    _loaded = true;
    for (const std::coroutine_handle<> waiter : std::exchange(_waiters, {})) waiter.resume();
    notifyListeners();
}

}  // namespace vd
