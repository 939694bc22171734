// The backend client, the account session store and the sign-in state as providers.
#pragma once

#include "framework/providers/providers.h"
#include "services/backend/parse_client.h"
#include "services/backend/session_store.h"

#include <memory>
#include <optional>
#include <string>

namespace vd {

class SecureStore;

// The secure store behind the session store: the user's keyring (memory only without one).
extern const Provider<std::shared_ptr<SecureStore>> sessionSecureStoreProvider;
extern const Provider<std::shared_ptr<SessionStore>> sessionStoreProvider;
// One shared client per container; closed when the container lets it go.
extern const Provider<std::shared_ptr<ParseClient>> parseClientProvider;

enum class AuthStatus { signedOut, signedIn };

struct AuthState {
    AuthStatus status = AuthStatus::signedOut;
    std::optional<std::string> email;
    std::optional<std::string> userId;

    bool operator==(const AuthState&) const = default;
};

class SessionTokenNotifier : public Notifier<std::optional<std::string>> {
  public:
    std::optional<std::string> build(Ref&) override { return std::nullopt; }
};

class SessionRevokedNotifier : public Notifier<int> {
  public:
    int build(Ref&) override { return 0; }
    void bump() { setState(state() + 1); }
};

// A social sign-in in progress; nothing in this build starts one.
struct PendingSocialSignIn {
    bool operator==(const PendingSocialSignIn&) const = default;
};

class PendingSocialSignInNotifier : public Notifier<std::optional<PendingSocialSignIn>> {
  public:
    std::optional<PendingSocialSignIn> build(Ref&) override { return std::nullopt; }
    void reset() { setState(std::nullopt); }
};

class AuthNotifier : public AsyncNotifier<AuthState> {
  public:
    // Signed in exactly when the keychain holds a non-empty session token.
    Task<AuthState> build(Ref& ref) override;
    // Tells the backend (failures ignored), clears the store and the token: signed out.
    Task<void> signOut();
    Task<void> signOutRevokedSession();

    ~AuthNotifier() override { *_alive = false; }

  private:
    std::shared_ptr<bool> _alive = std::make_shared<bool>(true);
};

extern const NotifierProvider<SessionTokenNotifier> sessionTokenProvider;
extern const NotifierProvider<SessionRevokedNotifier> sessionRevokedProvider;
extern const NotifierProvider<PendingSocialSignInNotifier> pendingSocialSignInProvider;
extern const AsyncNotifierProvider<AuthNotifier> authProvider;

// True when the value holds a state that is not signed in; false while there is none yet.
bool isConfirmedSignedOut(const AsyncValue<AuthState>& value);

}  // namespace vd
