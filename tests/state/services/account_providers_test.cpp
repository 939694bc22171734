/*
 * Checks how sign-in state and community roles are derived from stored credentials and a backend,
 * and which properties analytics events start with. The fixture points the static backend address
 * at a local server and gives the providers an in-memory key store. A test fills that store first,
 * then waits for the auth provider, which reads it; the requests the server recorded show what was
 * sent.
 */
#include "state/services/account_providers.h"
#include "framework/secure/memory_secure_store.h"
#include "local_http_server.h"
#include "services/backend/backend_config.h"
#include "state/services/analytics_providers.h"

#include <gtest/gtest.h>

#include <QCoro/QCoroTask>
#include <QCoro/QCoroTimer>

#include <nlohmann/json.hpp>

namespace vd {
namespace {

using namespace std::chrono_literals;

class AccountProvidersTest : public ::testing::Test {
  protected:
    void SetUp() override {
        BackendConfig::apiBaseUrl = server.baseUrl().toStdString() + "/api";
        server.setDefault({200, R"({"result":{}})"});
    }
    // These settings are static, so they are cleared to keep this server's address and an install
    // id from reaching the next test.
    void TearDown() override {
        BackendConfig::apiBaseUrl.clear();
        BackendConfig::installIdForHeaders.clear();
    }
    ProviderContainer container() {
        return ProviderContainer({sessionSecureStoreProvider.overrideWithValue(keychain)});
    }
    test::LocalHttpServer server;
    std::shared_ptr<MemorySecureStore> keychain = std::make_shared<MemorySecureStore>();
};

TEST_F(AccountProvidersTest, AStoredTokenSignsInAndSignOutTellsTheBackendAndClears) {
    keychain->set(SessionStore::sessionTokenKey, "tok");
    keychain->set(SessionStore::emailKey, "ann@example.com");
    keychain->set(SessionStore::userIdKey, "u1");
    keychain->set(SessionStore::installIdKey, "install-1");
    auto providers = container();
    const AuthState state = QCoro::waitFor(providers.future(authProvider));
    EXPECT_EQ(state, (AuthState{AuthStatus::signedIn, "ann@example.com", "u1"}));
    EXPECT_EQ(providers.read(sessionTokenProvider), "tok");
    EXPECT_FALSE(isConfirmedSignedOut(providers.read(authProvider)));

    QCoro::waitFor(providers.notifier(authProvider).signOutRevokedSession());
    ASSERT_EQ(server.requests().size(), 1u);
    EXPECT_EQ(server.requests()[0].path, "/api/functions/signOutDevice");
    // The request still carries the old token, so the token has to be picked up for the call
    // before sign-out clears it.
    EXPECT_EQ(server.requests()[0].header("X-Parse-Session-Token"), "tok");
    EXPECT_EQ(Json::parse(server.requests()[0].body.toStdString()), Json::parse(R"({"installId":"install-1"})"));
    EXPECT_EQ(keychain->get(SessionStore::sessionTokenKey), std::nullopt);
    EXPECT_EQ(keychain->get(SessionStore::emailKey), std::nullopt);
    EXPECT_EQ(providers.read(sessionTokenProvider), std::nullopt);
    EXPECT_TRUE(isConfirmedSignedOut(providers.read(authProvider)));
    EXPECT_EQ(providers.read(sessionRevokedProvider), 1);
}

TEST_F(AccountProvidersTest, AnEmptyTokenIsSignedOutAndSignOutMakesNoCall) {
    keychain->set(SessionStore::sessionTokenKey, "");
    auto providers = container();
    EXPECT_EQ(QCoro::waitFor(providers.future(authProvider)).status, AuthStatus::signedOut);
    EXPECT_EQ(QCoro::waitFor(providers.future(communityRolesProvider)), CommunityRoles{})
        << "signed out: no role check";
    QCoro::waitFor(providers.notifier(authProvider).signOut());
    // A request sent late would be missed by an immediate check, so the server gets a moment to
    // record one.
    QCoro::waitFor(QCoro::sleepFor(20ms));
    EXPECT_TRUE(server.requests().empty());
    EXPECT_TRUE(keychain->get(SessionStore::analyticsIdKey).has_value()) << "the analytics id is rotated";
}

TEST_F(AccountProvidersTest, RolesAreTrueOnlyForBooleanTrue) {
    keychain->set(SessionStore::sessionTokenKey, "tok");
    // Of these just the boolean counts: the number 1 and the string "true" both read as false.
    server.setDefault({200, R"({"result":{"moderator":true,"publisher":1,"admin":"true"}})"});
    auto providers = container();
    QCoro::waitFor(providers.future(authProvider));
    const CommunityRoles roles = QCoro::waitFor(providers.future(communityRolesProvider));
    EXPECT_EQ(roles.toString(), "CommunityRoles(moderator: true, publisher: false, admin: false)");
    // JSON that is not an object gives no roles instead of an error.
    EXPECT_EQ(CommunityRoles::fromJson(Json::array()), CommunityRoles{});
}

TEST(AnalyticsBaseProperties, AreInOrderAndCarryTheUserRefOnlyWhenSignedIn) {
    AnalyticsAppContext context;
    const Json signedOut = analyticsBaseProperties("1.5.0", context, "", std::nullopt);
    std::vector<std::string> keys;
    // The expected order is not alphabetical, so Json has to keep keys in the order they were
    // added; keys after the seventh are left unchecked.
    for (const auto& [key, value] : signedOut.items()) keys.push_back(key);
    ASSERT_GE(keys.size(), 7u);
    EXPECT_EQ(
        std::vector<std::string>(keys.begin(), keys.begin() + 7),
        (std::vector<std::string>{"app_version", "platform", "locale", "theme", "ui_mode", "distribution", "edition"}));
    // An empty install id and a missing user leave their keys out altogether instead of sending
    // blanks.
    EXPECT_FALSE(signedOut.contains("install_id"));
    EXPECT_FALSE(signedOut.contains("$set"));
    const Json signedIn = analyticsBaseProperties("1.5.0", context, "install-1", "Ann@Example.com");
    EXPECT_EQ(signedIn["install_id"], "install-1");
    EXPECT_EQ(signedIn["$set"]["user_ref"], "71d4f55f72fa128dfb468a1a3901507c804b74316488744d769d7f4b16696476");
}

}  // namespace
}  // namespace vd
