// The user's own effect contours: "contours/library.json" in the application data folder, an
// object whose "contours" list holds user contours, each id once (the first wins). Loaded once
// at start-up; UI thread.
#pragma once

#include "framework/async/one_shot_gate.h"
#include "framework/async/task.h"
#include "framework/notify/change_notifier.h"
#include "engine/contour/user_contour.h"
#include "framework/storage/json_file_store.h"

#include <vector>

namespace vd {

class UserContourLibrary : public ChangeNotifier {
  public:
    static UserContourLibrary& instance();

    UserContourLibrary();

    const std::vector<UserContour>& contours() const { return _contours; }
    bool isLoaded() const { return _loaded.isOpen(); }

    // The first call reads the file; every call completes once it has been read. Listeners hear
    // of the load even when nothing was read.
    Task<void> load();

    static std::vector<UserContour> parse(const Json& library);

  private:
    Task<void> read();

    JsonFileStore _store;
    std::vector<UserContour> _contours;
    bool _loading = false;
    OneShotGate _loaded;
};

}  // namespace vd
