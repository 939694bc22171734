// The user's saved looks: "user_looks/library.json" in the application data folder, an object
// whose "looks" list holds develop presets. Only presets whose id begins "ulook_" are kept, each
// id once (the first wins). Loaded once at start-up; UI thread.
#pragma once

#include "engine/develop_preset/develop_preset.h"
#include "framework/storage/stored_library.h"

#include <vector>

namespace vd {

class UserLookLibrary : public StoredLibrary<UserLookLibrary, DevelopPreset> {
  public:
    static UserLookLibrary& instance();

    UserLookLibrary();

    const std::vector<DevelopPreset>& looks() const { return entries(); }
    using StoredLibrary::resolved;

    // The looks of a library object, kept as above.
    static std::vector<DevelopPreset> parse(const Json& library);
};

}  // namespace vd
