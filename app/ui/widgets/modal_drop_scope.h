// Claims on file drops: while any is held, the window-wide drop handler leaves dropped files to
// the drop target inside a modal or panel that holds the claim. UI thread only.
#pragma once

#include <memory>
#include <set>

namespace vd {

class ModalDropScope {
  public:
    // A claim: compared by identity only.
    struct Token {};
    using TokenPtr = std::shared_ptr<const Token>;

    static TokenPtr claim();
    // Releasing a token that is not held does nothing.
    static void release(const TokenPtr& token);
    static bool isClaimed();
    // Any claim other than token (all claims when token is null).
    static bool isClaimedExcept(const TokenPtr& token);

  private:
    static std::set<const Token*>& tokens();
};

}  // namespace vd
