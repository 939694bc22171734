// Access to files chosen in an earlier run. This build keeps no security-scoped bookmarks: a path
// resolves to itself and access is granted unconditionally. Callers still go through these calls
// so a build that keeps bookmarks can do so here.
//
// Minting is also how the application tells a file the user chose (in a panel, by a drop, or
// through an agent acting for the user) from a path that merely arrived inside a document: the
// minted files of this run are remembered, links resolved.
#pragma once

#include <string>
#include <utility>

namespace vd {

class BookmarkStore {
  public:
    static bool mint(const std::string& path);
    // True when the file at path was minted in this run.
    static bool isMinted(const std::string& path);
    static std::string resolve(const std::string& path, bool = false) { return path; }
    template <typename Action>
    static decltype(auto) withAccess(const std::string&, Action&& action, bool = false) {
        return std::forward<Action>(action)();
    }
};

}  // namespace vd
