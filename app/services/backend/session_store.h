// The identifiers that must survive restarts but never sit in a preference file: install id,
// anonymous analytics id and the signed-in account's user id, e-mail and session token, kept
// in the secure store. Every operation of every store runs strictly one after another.
#pragma once

#include "framework/async/task.h"

#include <coroutine>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace vd {

class SecureStore;

class SessionStore {
  public:
    static constexpr const char* service = "com.quarne.vireldeck";
    static constexpr const char* installIdKey = "tessaryn_install_id";
    static constexpr const char* analyticsIdKey = "tessaryn_analytics_distinct_id";
    static constexpr const char* userIdKey = "tessaryn_account_user_id";
    static constexpr const char* emailKey = "tessaryn_account_email";
    static constexpr const char* sessionTokenKey = "tessaryn_session_token";
    // Sent with analytics; this build's platform.
    static constexpr const char* platformName = "Linux";

    // store must outlive this object and every operation it started.
    explicit SessionStore(SecureStore& store);
    ~SessionStore();

    // The first call resolves; later calls answer the same pending or finished result.
    Task<std::string> installId();
    Task<std::string> analyticsDistinctId();
    Task<std::optional<std::string>> readUserId();
    Task<std::optional<std::string>> readEmail();
    Task<std::optional<std::string>> readSessionToken();
    // Deletes the account items and rotates the analytics id; the install id stays.
    Task<void> clear();
    // Ends once every keychain operation started before it, the background writes of fresh
    // identifiers included, has ended: await it before the secure store goes.
    Task<void> settled();

    // A result that several callers may await while it is pending.
    struct Shared;

  private:
    Task<std::optional<std::string>> guardedRead(std::string key);
    Task<bool> guardedWrite(std::string key, std::string value);
    Task<bool> guardedRemove(std::string key);
    Task<void> resolveInstallId(std::shared_ptr<Shared> shared);
    Task<void> resolveAnalyticsId(std::shared_ptr<Shared> shared);

    SecureStore& _store;
    std::shared_ptr<Shared> _installId;
    std::shared_ptr<Shared> _analyticsId;
};

}  // namespace vd
