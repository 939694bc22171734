// The user's own effect contours: "contours/library.json" in the application data folder, an
// object whose "contours" list holds user contours, each id once (the first wins). Loaded once
// at start-up; UI thread.
#pragma once

#include "engine/contour/user_contour.h"
#include "framework/storage/stored_library.h"

#include <vector>

namespace vd {

class UserContourLibrary : public StoredLibrary<UserContourLibrary, UserContour> {
  public:
    static UserContourLibrary& instance();

    UserContourLibrary();

    const std::vector<UserContour>& contours() const { return entries(); }

    static std::vector<UserContour> parse(const Json& library);
};

}  // namespace vd
