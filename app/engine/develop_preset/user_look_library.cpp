#include "engine/develop_preset/user_look_library.h"

#include "framework/storage/first_of_each_id.h"

#include <utility>

namespace vd {

UserLookLibrary& UserLookLibrary::instance() {
    static UserLookLibrary library;
    return library;
}

UserLookLibrary::UserLookLibrary() : StoredLibrary(JsonFileStore("user_looks", "library.json")) {}

std::vector<DevelopPreset> UserLookLibrary::parse(const Json& library) {
    // A user's look is one the user made: its id says so.
    return firstOfEachId<DevelopPreset>(memberOf(library, "looks"), [](const Json& element) {
        std::optional<DevelopPreset> look = DevelopPreset::fromJson(element);
        return look && look->id.starts_with("ulook_") ? look : std::nullopt;
    });
}

}  // namespace vd
