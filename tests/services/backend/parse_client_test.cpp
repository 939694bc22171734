#include "services/backend/parse_client.h"
#include "core/l10n/localization_service.h"
#include "local_http_server.h"
#include "services/backend/backend_config.h"
#include "services/backend/backend_headers.h"
#include "services/backend/parse_exception.h"

#include <gtest/gtest.h>

#include <QCoro/QCoroTask>

#include <nlohmann/json.hpp>

namespace vd {
namespace {

using namespace std::chrono_literals;

struct CallOutcome {
    Json result;
    std::string error;
};

// Exceptions are caught inside a task: one escaping QCoro::waitFor would never end its loop.
CallOutcome call(ParseClient& client, std::string name, Json params, std::string token = {}) {
    auto task = [](ParseClient& c, std::string n, Json p, std::string t) -> Task<CallOutcome> {
        CallOutcome outcome;
        try {
            outcome.result = co_await c.callFunction(std::move(n), std::move(p), std::move(t));
        } catch (const ParseException& error) {
            outcome.error = error.what();
        }
        co_return outcome;
    }(client, std::move(name), std::move(params), std::move(token));
    return QCoro::waitFor(task);
}

class ParseClientTest : public ::testing::Test {
  protected:
    void SetUp() override {
        BackendConfig::apiBaseUrl = server.baseUrl().toStdString() + "/api";
        BackendConfig::applicationId = "0123456789abcdef0123456789abcdef01234567";
        BackendConfig::installIdForHeaders.clear();
        BackendConfig::contentLocaleHook = nullptr;
        LocalizationService::setLanguageCode("en");
    }
    void TearDown() override {
        BackendConfig::apiBaseUrl.clear();
        BackendConfig::contentLocaleHook = nullptr;
        BackendConfig::installIdForHeaders.clear();
    }
    test::LocalHttpServer server;
};

TEST_F(ParseClientTest, PostsTheFunctionWithItsHeadersInOrderAndAnswersTheResult) {
    server.enqueue({200, R"({"result":{"items":[1,2]}})"});
    ParseClient client;
    const auto outcome = call(client, "showcaseCatalog", {{"page", 1}}, "");
    ASSERT_EQ(outcome.error, "");
    EXPECT_EQ(outcome.result, Json::parse(R"({"items":[1,2]})"));
    ASSERT_EQ(server.requests().size(), 1u);
    const auto& request = server.requests()[0];
    EXPECT_EQ(request.method, "POST");
    EXPECT_EQ(request.path, "/api/functions/showcaseCatalog");
    EXPECT_EQ(request.header("X-Parse-Application-Id"), "0123456789abcdef0123456789abcdef01234567");
    EXPECT_EQ(request.header("Content-Type"), "application/json");
    EXPECT_EQ(request.header("Accept-Language"), "en");
    EXPECT_EQ(request.header("X-Tessaryn-Channel"), "direct");
    EXPECT_EQ(request.header("X-Tessaryn-Edition"), "vireldeck");
    EXPECT_FALSE(request.hasHeader("X-Parse-Session-Token")) << "an empty token sends no header";
    EXPECT_FALSE(request.hasHeader("X-Parse-Installation-Id")) << "the install id is not known yet";
    EXPECT_EQ(Json::parse(request.body.toStdString()), Json::parse(R"({"page":1})"));
    // Our own headers keep the order of the table.
    std::vector<QByteArray> ours;
    for (const auto& [key, value] : request.headers)
        if (key.startsWith("X-") || key == "Accept-Language") ours.push_back(key);
    EXPECT_EQ(ours, (std::vector<QByteArray>{"X-Parse-Application-Id", "Accept-Language", "X-Tessaryn-Channel",
                                             "X-Tessaryn-Edition"}));
}

TEST_F(ParseClientTest, CarriesTheInstallIdAndTokenOnceKnownAndTheContentLocaleForContentFunctions) {
    server.setDefault({200, R"({"result":{}})"});
    BackendConfig::installIdForHeaders = "install-1";
    BackendConfig::contentLocaleHook = [] { return std::optional<std::string>("vi"); };
    ParseClient client;
    call(client, "elementsGet", Json::object(), "tok");
    call(client, "stockSearch", Json::object());
    BackendConfig::contentLocaleHook = []() -> std::optional<std::string> { throw std::runtime_error("broken"); };
    call(client, "elementsGet", Json::object());
    ASSERT_EQ(server.requests().size(), 3u);
    EXPECT_EQ(server.requests()[0].header("Accept-Language"), "vi");
    EXPECT_EQ(server.requests()[0].header("X-Parse-Session-Token"), "tok");
    EXPECT_EQ(server.requests()[0].header("X-Parse-Installation-Id"), "install-1");
    EXPECT_EQ(server.requests()[1].header("Accept-Language"), "en");
    EXPECT_EQ(server.requests()[2].header("Accept-Language"), "en") << "a failing hook falls back";
}

TEST_F(ParseClientTest, MapsAnswersAndFailures) {
    struct Case {
        test::CannedResponse response;
        std::string error;
        Json result;
    };
    const std::vector<Case> cases = {
        {{404, R"({"code":141,"error":"x"})"}, "ParseException(404/141): x", {}},
        {{404, "<html>nope</html>", "text/html"}, "ParseException(404/-1): Request failed (404)", {}},
        {{500, R"({"code":1e40})"}, "ParseException(500/-1): Request failed (500)", {}},
        {{200, R"({"result":[1,2]})"}, "", Json::object()},
        {{200, "not json"}, "", Json::object()},
        {{200, R"({"result":null})"}, "", Json::object()},
    };
    ParseClient client;
    for (const auto& c : cases) {
        server.enqueue(c.response);
        const auto outcome = call(client, "getMyRoles", Json::object());
        EXPECT_EQ(outcome.error, c.error) << c.response.body.toStdString();
        if (c.error.empty()) {
            EXPECT_EQ(outcome.result, c.result) << c.response.body.toStdString();
        }
    }
}

TEST_F(ParseClientTest, ATimeOutAndARefusedConnectionAreStatusZero) {
    test::CannedResponse silent;
    silent.silent = true;
    server.enqueue(silent);
    ParseClient quick(150ms);
    EXPECT_EQ(call(quick, "showcaseCatalog", Json::object()).error, "ParseException(0/-1): Request timed out");

    BackendConfig::apiBaseUrl = "http://127.0.0.1:1/api";
    const auto refused = call(quick, "showcaseCatalog", Json::object()).error;
    EXPECT_EQ(refused.rfind("ParseException(0/-1): Network error: ", 0), 0u) << refused;

    // Plain http to a remote host is refused before any request is made.
    BackendConfig::apiBaseUrl = "http://example.invalid/api";
    const auto remote = call(quick, "showcaseCatalog", Json::object()).error;
    EXPECT_NE(remote.find("https is required"), std::string::npos) << remote;
}

TEST(BackendConfig, OriginDropsTheApiEndingAndOneSlash) {
    EXPECT_EQ(BackendConfig::originOf("https://b.example.com/api"), "https://b.example.com");
    EXPECT_EQ(BackendConfig::originOf("https://b.example.com/api/"), "https://b.example.com");
    EXPECT_EQ(BackendConfig::originOf("https://b.example.com/v2/"), "https://b.example.com/v2");
    EXPECT_EQ(BackendConfig::originOf("https://b.example.com/v2//"), "https://b.example.com/v2/");
}

}  // namespace
}  // namespace vd
