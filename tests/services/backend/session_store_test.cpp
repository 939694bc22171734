#include "services/backend/session_store.h"
#include "framework/logging/log_capture.h"
#include "framework/secure/memory_secure_store.h"
#include "services/backend/backend_config.h"

#include <gtest/gtest.h>

#include <QCoro/QCoroTask>
#include <QCoro/QCoroTimer>

#include <regex>

namespace vd {
namespace {

using namespace std::chrono_literals;

// Counts reads, answers after a pause so that calls overlap, and fails while asked to.
class SlowStore : public SecureStore {
  public:
    Task<std::optional<std::string>> read(std::string key) override {
        ++reads[key];
        const bool fail = failing || takeFailure();
        co_await QCoro::sleepFor(5ms);
        if (fail) throw SecureStoreError("no keyring");
        co_return memory.get(key);
    }
    Task<void> write(std::string key, std::string value) override {
        co_await QCoro::sleepFor(1ms);
        if (failing) throw SecureStoreError("no keyring");
        log.push_back("write " + key);
        memory.set(key, value);
    }
    Task<void> remove(std::string key) override {
        if (failing) throw SecureStoreError("no keyring");
        log.push_back("remove " + key);
        memory.erase(key);
        co_return;
    }
    MemorySecureStore memory;
    std::map<std::string, int> reads;
    std::vector<std::string> log;
    bool failing = false;
    int failuresLeft = 0;  // the next reads that fail

  private:
    bool takeFailure() { return failuresLeft > 0 && failuresLeft-- > 0; }
};

bool isUuidV4(const std::string& text) {
    return std::regex_match(text, std::regex("[0-9a-f]{8}-[0-9a-f]{4}-4[0-9a-f]{3}-[89ab][0-9a-f]{3}-[0-9a-f]{12}"));
}

TEST(SessionStore, AFreshInstallSharesItsIdWithAnalyticsUntilAClear) {
    BackendConfig::installIdForHeaders.clear();
    SlowStore keychain;
    SessionStore store(keychain);
    auto first = store.installId();
    auto second = store.installId();
    const std::string install = QCoro::waitFor(first);
    EXPECT_EQ(QCoro::waitFor(second), install);
    EXPECT_EQ(keychain.reads[SessionStore::installIdKey], 1) << "one keychain read for overlapping calls";
    EXPECT_TRUE(isUuidV4(install)) << install;
    EXPECT_EQ(BackendConfig::installIdForHeaders, install);
    QCoro::waitFor(store.settled());
    EXPECT_EQ(keychain.memory.get(SessionStore::installIdKey), install) << "settled waits for the background write";
    EXPECT_EQ(QCoro::waitFor(store.analyticsDistinctId()), install);
    EXPECT_EQ(keychain.memory.get(SessionStore::installIdKey), install);
    EXPECT_EQ(keychain.memory.get(SessionStore::analyticsIdKey), install);

    keychain.memory.set(SessionStore::sessionTokenKey, "tok");
    keychain.log.clear();
    QCoro::waitFor(store.clear());
    EXPECT_EQ(keychain.log,
              (std::vector<std::string>{"remove tessaryn_session_token", "remove tessaryn_account_email",
                                        "remove tessaryn_account_user_id", "write tessaryn_analytics_distinct_id"}));
    const std::string rotated = QCoro::waitFor(store.analyticsDistinctId());
    EXPECT_NE(rotated, install);
    EXPECT_TRUE(isUuidV4(rotated));
    EXPECT_EQ(keychain.memory.get(SessionStore::analyticsIdKey), rotated);
    EXPECT_EQ(keychain.memory.get(SessionStore::installIdKey), install);
    EXPECT_EQ(QCoro::waitFor(store.readSessionToken()), std::nullopt);

    SessionStore later(keychain);
    EXPECT_EQ(QCoro::waitFor(later.installId()), install);
    EXPECT_EQ(QCoro::waitFor(later.analyticsDistinctId()), rotated);
    BackendConfig::installIdForHeaders.clear();
}

TEST(SessionStore, AKeychainFailureIsLoggedAndLaterOperationsStillRun) {
    SlowStore keychain;
    keychain.memory.set(SessionStore::emailKey, "ann@example.com");
    keychain.failuresLeft = 1;
    LogCapture log;
    SessionStore store(keychain);
    auto failed = store.readEmail();
    auto email = store.readEmail();
    EXPECT_EQ(QCoro::waitFor(failed), std::nullopt);
    EXPECT_EQ(QCoro::waitFor(email), "ann@example.com");
    EXPECT_TRUE(log.contains("SessionStore: secure storage unavailable (no keyring)"));
    BackendConfig::installIdForHeaders.clear();
}

TEST(SessionStore, WithoutAKeyringTheInstallIdLivesInMemoryForTheRun) {
    SlowStore keychain;
    keychain.failing = true;
    LogCapture log;
    SessionStore store(keychain);
    const std::string install = QCoro::waitFor(store.installId());
    EXPECT_TRUE(isUuidV4(install));
    EXPECT_EQ(QCoro::waitFor(store.installId()), install);
    EXPECT_TRUE(log.contains("SessionStore: secure storage unavailable (no keyring)"));
    EXPECT_FALSE(log.contains(install)) << "identifiers are never logged";
    QCoro::waitFor(store.settled());
    BackendConfig::installIdForHeaders.clear();
}

}  // namespace
}  // namespace vd
