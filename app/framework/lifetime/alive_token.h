// "Is the object that started this still there, and still the live holder?": the one weak
// token that callbacks and coroutines check after a wait, instead of hand-made shared flags.
//
//     class Loader {
//         vd::AliveFlag _alive;
//         vd::Task<> load() {
//             const vd::AliveToken alive = _alive.renew();  // earlier loads are now stale
//             auto bytes = co_await readFile();
//             if (!alive) co_return;                          // destroyed, or a newer load began
//             ...
//         }
//     };
//
// Thread safety: tokens may be copied and checked on any thread, but a check only proves the
// owner was alive at that instant; act on it on the owner's thread.
#pragma once

#include <memory>

namespace vd {

class AliveToken {
  public:
    // A token that was never alive.
    AliveToken() = default;

    bool isAlive() const { return !_flag.expired(); }
    explicit operator bool() const { return isAlive(); }

  private:
    friend class AliveFlag;
    explicit AliveToken(std::weak_ptr<const void> flag) : _flag(std::move(flag)) {}

    std::weak_ptr<const void> _flag;
};

// Owned by the object whose life (or whose current round of work) tokens follow. Neither
// copied nor moved: a copy would have to decide whose tokens it answers for.
class AliveFlag {
  public:
    AliveFlag() = default;
    AliveFlag(const AliveFlag&) = delete;
    AliveFlag& operator=(const AliveFlag&) = delete;

    // A token that stays alive until this flag is destroyed, expired or renewed.
    AliveToken token() const { return AliveToken(_flag); }

    // Expires every token handed out so far and returns one of the new round: the holder of
    // the newest token is the live one.
    AliveToken renew() {
        _flag = std::make_shared<char>();
        return token();
    }

    // Expires every token for good, as destruction would.
    void expire() { _flag.reset(); }
    bool isAlive() const { return _flag != nullptr; }

  private:
    std::shared_ptr<const char> _flag = std::make_shared<char>();
};

}  // namespace vd
