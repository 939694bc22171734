/*
 * Wires the secure store, the session store and the backend client into one provider graph and
 * drives the sign-in state from it. Building that state reads the stored token and copies it into
 * the session token provider, where other code can read it without waiting. Signing out goes
 * through the backend call, the stored values, the in-memory token and the pending sign-in before
 * the state itself changes. Each coroutine holds a shared flag that the notifier's destructor
 * turns false, and tests it after waiting and before using the notifier again.
 */
#include "state/services/account_providers.h"

#include "framework/secure/keychain_secure_store.h"

#include <nlohmann/json.hpp>

namespace vd {

const Provider<std::shared_ptr<SecureStore>> sessionSecureStoreProvider([](Ref&) -> std::shared_ptr<SecureStore> {
    return std::make_shared<KeychainSecureStore>(QString::fromLatin1(SessionStore::service));
});

const Provider<std::shared_ptr<SessionStore>> sessionStoreProvider([](Ref& ref) {
    auto secure = ref.watch(sessionSecureStoreProvider);
    // The store keeps its secure store alive for as long as operations may run.
    return std::shared_ptr<SessionStore>(new SessionStore(*secure), [secure](SessionStore* store) { delete store; });
});

const Provider<std::shared_ptr<ParseClient>> parseClientProvider([](Ref& ref) {
    auto client = std::make_shared<ParseClient>();
    ref.onDispose([client] { client->close(); });
    return client;
});

const NotifierProvider<SessionTokenNotifier> sessionTokenProvider;
const NotifierProvider<SessionRevokedNotifier> sessionRevokedProvider;
const NotifierProvider<PendingSocialSignInNotifier> pendingSocialSignInProvider;
const AsyncNotifierProvider<AuthNotifier> authProvider;

Task<AuthState> AuthNotifier::build(Ref& ref) {
    auto alive = _alive;
    auto store = ref.watch(sessionStoreProvider);
    const auto token = co_await store->readSessionToken();
    const auto email = co_await store->readEmail();
    const auto userId = co_await store->readUserId();
    // The notifier may have been destroyed during the three reads; the flag is a shared copy, so
    // it can be tested without touching this.
    if (!*alive) co_return AuthState{};
    AuthState state;
    if (!token || token->empty()) co_return state;
    // The token is published before the signed-in state is returned, so code that reacts to
    // signedIn already finds a token to send.
    this->ref().notifier(sessionTokenProvider).setState(*token);
    state.status = AuthStatus::signedIn;
    state.email = email;
    state.userId = userId;
    co_return state;
}

Task<void> AuthNotifier::signOut() {
    auto alive = _alive;
    auto store = ref().read(sessionStoreProvider);
    const auto token = ref().read(sessionTokenProvider);
    // Without a token there is no session to report, so the backend call is skipped, but the store
    // is still cleared below.
    if (token && !token->empty()) {
        try {
            auto client = ref().read(parseClientProvider);
            const std::string installId = co_await store->installId();
            Json params = Json::object();
            params["installId"] = installId;
            co_await client->callFunction("signOutDevice", std::move(params), *token);
        } catch (...) {
            // Local sign-out goes on whatever the backend says.
        }
    }
    co_await store->clear();
    if (!*alive) co_return;
    ref().notifier(sessionTokenProvider).setState(std::nullopt);
    ref().notifier(pendingSocialSignInProvider).reset();
    setState(AsyncValue<AuthState>::data(AuthState{}));
}

Task<void> AuthNotifier::signOutRevokedSession() {
    auto alive = _alive;
    co_await signOut();
    // signOut also returns early when the notifier has gone, so the flag is tested again before
    // the revoked count grows.
    if (!*alive) co_return;
    ref().notifier(sessionRevokedProvider).bump();
}

bool isConfirmedSignedOut(const AsyncValue<AuthState>& value) {
    const AuthState* state = value.valueOrNull();
    return state && state->status != AuthStatus::signedIn;
}

}  // namespace vd
