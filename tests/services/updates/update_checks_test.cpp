#include "framework/logging/log_capture.h"
#include "local_http_server.h"
#include "services/updates/feed_diagnosis.h"
#include "services/updates/latest_release.h"
#include "services/updates/update_service.h"

#include <gtest/gtest.h>

#include <QCoro/QCoroTask>
#include <QCoro/QCoroTimer>

namespace vd {
namespace {

using namespace std::chrono_literals;

std::string item(const std::string& inner) {
    return "<item><title>x</title>" + inner + "</item>";
}
std::string version(const std::string& text) {
    return "<up:version>" + text + "</up:version>";
}
std::string shortVersion(const std::string& text) {
    return "<up:shortVersionString>" + text + "</up:shortVersionString>";
}
std::string feed(const std::string& items) {
    return R"(<?xml version="1.0"?><rss xmlns:up="urn:updates"><channel>)" + items + "</channel></rss>";
}

TEST(ParseLatestRelease, PicksTheGreatestBuildAndSkipsUnusableItems) {
    struct Case {
        std::string xml;
        std::optional<LatestRelease> expected;
    };
    const std::vector<Case> cases = {
        {feed(item(version("1.4.0+40")) + item(version("1.5.0+41")) + item(version("1.5.1+41"))),
         LatestRelease{"1.5.0", 41}},
        {feed(item(version("2.0.0+beta")) + item(version("1.0+3"))), LatestRelease{"1.0", 3}},
        {feed(item(version("57"))), std::nullopt},
        {feed(item(version(" 57 ") + shortVersion(" 2.0 "))), LatestRelease{"2.0", 57}},
        {feed(item(version("+9"))), std::nullopt},
        {feed(item("<version>1.0+2</version>")), std::nullopt},
        {"", std::nullopt},
    };
    for (const auto& c : cases) EXPECT_EQ(parseLatestRelease(c.xml), c.expected) << c.xml;
    EXPECT_EQ(LatestRelease({"1.5.0", 41}).toString(), "LatestRelease(1.5.0+41)");
}

TEST(DiagnoseFeed, AnswersTheFirstProblemFound) {
    test::LocalHttpServer server;
    const std::string url = server.baseUrl().toStdString() + "/appcast.xml";
    const std::string signedItem = R"(<item>)" + version("1.5.0+41") +
                                   R"(<enclosure url="https://dl.example.com/v.zip" up:edSignature="abc"/></item>)";
    struct Case {
        test::CannedResponse response;
        std::string line;
    };
    const std::vector<Case> cases = {
        {{404, "missing", "text/plain"},
         "feed returned HTTP 404 for " + url +
             " - the appcast is not published yet; the release publishing script uploads appcast.xml"},
        {{200, "<html/>", "text/html"}, "not an RSS feed (content-type: text/html) at " + url},
        {{200, "<rss></rss>", "application/xml"}, "feed has no <item> at " + url},
        {{200, "<rss><item></item></rss>", "application/xml"}, "feed has no <enclosure> url at " + url},
        {{200, R"(<rss><item><enclosure url="https://d/v.zip"/></item></rss>)", "application/xml"},
         "enclosure at " + url + " is unsigned (no edSignature attribute) - the updater will refuse it"},
        {{200, QByteArray::fromStdString(feed(signedItem)), "application/xml"},
         "looks OK - " + url + " offers 1.5.0+41 at https://dl.example.com/v.zip"},
    };
    for (const auto& c : cases) {
        server.enqueue(c.response);
        EXPECT_EQ(QCoro::waitFor(diagnoseFeed(url)), c.line);
    }
    const std::string unreachable = QCoro::waitFor(diagnoseFeed("http://127.0.0.1:1/appcast.xml"));
    EXPECT_EQ(unreachable.rfind("could not reach http://127.0.0.1:1/appcast.xml: ", 0), 0u) << unreachable;
}

TEST(FetchLatestRelease, AnswersNoneOnEveryFailure) {
    test::LocalHttpServer server;
    const std::string url = server.baseUrl().toStdString() + "/appcast.xml";
    server.enqueue({200, QByteArray::fromStdString(feed(item(version("3.0+9")))), "application/xml"});
    EXPECT_EQ(QCoro::waitFor(fetchLatestRelease(url)), (LatestRelease{"3.0", 9}));
    server.enqueue({500, "", "text/plain"});
    EXPECT_EQ(QCoro::waitFor(fetchLatestRelease(url)), std::nullopt);
    test::CannedResponse silent;
    silent.silent = true;
    server.enqueue(silent);
    EXPECT_EQ(QCoro::waitFor(fetchLatestRelease(url, 100ms)), std::nullopt);
    EXPECT_EQ(QCoro::waitFor(fetchLatestRelease("http://updates.example.com/appcast.xml")), std::nullopt)
        << "plain http to a remote host is refused";
}

TEST(UpdateService, ChecksDailyUntilTurnedOffAndDiagnosesOneErrorAtATime) {
    test::LocalHttpServer server;
    server.setDefault({404, "", "text/plain"});
    UpdateService& service = UpdateService::instance();
    UpdateService::feedUrl = server.baseUrl().toStdString() + "/appcast.xml";
    LogCapture log;
    service.init();
    EXPECT_EQ(service.checkInterval(), std::chrono::seconds(86400));
    service.handleError("first");
    service.handleError(std::nullopt);
    ASSERT_TRUE(service.diagnosing());
    while (service.diagnosing()) QCoro::waitFor(QCoro::sleepFor(5ms));
    EXPECT_EQ(server.requests().size(), 1u) << "an error during a diagnosis starts no second one";
    EXPECT_TRUE(log.contains("Update error: first"));
    EXPECT_TRUE(log.contains("Update error: (no detail from the updater)"));
    EXPECT_TRUE(log.contains("  feed check: feed returned HTTP 404 for "));

    server.setDefault({200, QByteArray::fromStdString(feed(item(version("1.5.0+41")))), "application/xml"});
    std::optional<LatestRelease> offered;
    service.installedBuild = [] { return std::optional<int64_t>(40); };
    service.onUpdateAvailable = [&](const LatestRelease& release) { offered = release; };
    service.checkForUpdates();
    while (!offered && server.requests().size() < 3) QCoro::waitFor(QCoro::sleepFor(5ms));
    QCoro::waitFor(QCoro::sleepFor(20ms));
    EXPECT_EQ(offered, (LatestRelease{"1.5.0", 41}));
    EXPECT_TRUE(log.contains("Update available: 1.5.0"));

    service.initWithPreference(std::nullopt);
    EXPECT_EQ(service.checkInterval(), std::chrono::seconds(86400)) << "a missing preference keeps daily checks";
    service.initWithPreference(false);
    EXPECT_EQ(service.checkInterval(), std::chrono::seconds(0));
    service.onUpdateAvailable = nullptr;
    service.installedBuild = nullptr;
    UpdateService::feedUrl.clear();
}

TEST(QuitForUpdate, WaitsForSavesAtMostTheLimitThenRunsTheAction) {
    bool ran = false;
    bool saved = false;
    // The save outlives the function the quit was given, so it keeps its flag in its own frame.
    auto slowSave = [&saved] {
        return [](bool& done) -> Task<void> {
            co_await QCoro::sleepFor(500ms);
            done = true;
        }(saved);
    };
    auto action = [&]() -> Task<void> {
        ran = true;
        co_return;
    };
    const auto started = std::chrono::steady_clock::now();
    QCoro::waitFor(QuitForUpdate::run(slowSave, action, 30ms));
    EXPECT_TRUE(ran);
    EXPECT_LT(std::chrono::steady_clock::now() - started, 400ms);
    // The save the quit stopped waiting for still ends, before the test does.
    for (int waited = 0; !saved && waited < 10000; waited += 10) QCoro::waitFor(QCoro::sleepFor(10ms));
    EXPECT_TRUE(saved);
}

}  // namespace
}  // namespace vd
