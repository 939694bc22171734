// The user's saved looks: "user_looks/library.json" in the application data folder, an object
// whose "looks" list holds develop presets. Only presets whose id begins "ulook_" are kept, each
// id once (the first wins). Loaded once at start-up; UI thread.
#pragma once

#include "framework/async/one_shot_gate.h"
#include "framework/async/task.h"
#include "framework/notify/change_notifier.h"
#include "engine/develop_preset/develop_preset.h"
#include "framework/storage/json_file_store.h"

#include <vector>

namespace vd {

class UserLookLibrary : public ChangeNotifier {
  public:
    static UserLookLibrary& instance();

    UserLookLibrary();

    const std::vector<DevelopPreset>& looks() const { return _looks; }
    bool isLoaded() const { return _loaded.isOpen(); }
    // Whether the read reflected what is stored.
    bool resolved() const { return _resolved; }

    // The first call reads the file; every call completes once it has been read. Listeners hear
    // of the load even when nothing was read.
    Task<void> load();

    // The looks of a library object, kept as above.
    static std::vector<DevelopPreset> parse(const Json& library);

  private:
    Task<void> read();

    JsonFileStore _store;
    std::vector<DevelopPreset> _looks;
    bool _loading = false;
    OneShotGate _loaded;
    bool _resolved = false;
};

}  // namespace vd
