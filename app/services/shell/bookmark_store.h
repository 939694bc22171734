// Access to files chosen in an earlier run. This build keeps no security-scoped bookmarks:
// minting succeeds, a path resolves to itself and access is granted unconditionally. Callers
// still go through these calls so a build that keeps bookmarks can do so here.
#pragma once

#include <string>
#include <utility>

namespace vd {

class BookmarkStore {
  public:
    static bool mint(const std::string&) { return true; }
    static std::string resolve(const std::string& path, bool = false) { return path; }
    template <typename Action>
    static decltype(auto) withAccess(const std::string&, Action&& action, bool = false) {
        return std::forward<Action>(action)();
    }
};

}  // namespace vd
