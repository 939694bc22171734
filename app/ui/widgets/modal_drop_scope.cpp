/*
 * Keeps one set of claims for the whole process, each known by its token's address. It takes no
 * lock, so calls must not run at once on several threads.
 */
#include "ui/widgets/modal_drop_scope.h"

namespace vd {

std::set<const ModalDropScope::Token*>& ModalDropScope::tokens() {
    static std::set<const Token*> held;
    return held;
}

ModalDropScope::TokenPtr ModalDropScope::claim() {
    // A token that is dropped without release gives up its claim too.
    auto token = std::shared_ptr<const Token>(new Token(), [](const Token* t) {
        // After an explicit release this erase finds nothing and does no harm.
        tokens().erase(t);
        delete t;
    });
    tokens().insert(token.get());
    return token;
}

void ModalDropScope::release(const TokenPtr& token) {
    if (token) tokens().erase(token.get());
}

bool ModalDropScope::isClaimed() {
    return !tokens().empty();
}

bool ModalDropScope::isClaimedExcept(const TokenPtr& token) {
    // A null token matches no held one, so any claim then counts.
    for (const Token* held : tokens())
        if (held != token.get()) return true;
    return false;
}

}  // namespace vd
