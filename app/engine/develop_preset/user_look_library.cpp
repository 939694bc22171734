#include "engine/develop_preset/user_look_library.h"

#include "framework/storage/first_of_each_id.h"

#include <utility>

namespace vd {

UserLookLibrary& UserLookLibrary::instance() {
    static UserLookLibrary library;
    return library;
}

UserLookLibrary::UserLookLibrary() : _store("user_looks", "library.json") {}

std::vector<DevelopPreset> UserLookLibrary::parse(const Json& library) {
    // A user's look is one the user made: its id says so.
    return firstOfEachId<DevelopPreset>(memberOf(library, "looks"), [](const Json& element) {
        std::optional<DevelopPreset> look = DevelopPreset::fromJson(element);
        return look && look->id.starts_with("ulook_") ? look : std::nullopt;
    });
}

Task<void> UserLookLibrary::load() {
    if (!_loading) {
        _loading = true;
        co_await read();
    }
    co_await _loaded;
}

Task<void> UserLookLibrary::read() {
    try {
        const JsonStoreRead stored = co_await _store.read();
        _resolved = stored.resolved;
        if (stored.json) _looks = parse(*stored.json);
    } catch (const std::exception&) {
        // The store has logged why; the library stays empty.
    }
    _loaded.open();
    notifyListeners();
}

}  // namespace vd
