/*
 * Drives the analytics service against a loopback HTTP server and checks the JSON that arrives,
 * then tests the event bus on its own. The fixture's sharing flag, consent flag and clock are read
 * by the service through callbacks, so a test steers a running service by changing them. Captured
 * events gather in a queue that goes out when it reaches twenty or on a flush, provided consent is
 * settled and sharing is on. Many tests hold consent back to collect events and then settle it and
 * flush, which puts them into one request. The track operations also announce events on the
 * process-wide bus, so listeners have to be removed again.
 */
#include "services/analytics/analytics_service.h"
#include "local_http_server.h"
#include "services/analytics/learn_event_bus.h"
#include "support/python_runner.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QCoro/QCoroTask>

#include <nlohmann/json.hpp>

#include <regex>

namespace vd {
namespace {

using namespace std::chrono_literals;

// A coroutine because the service takes the id as a task. The identify test relies on this exact
// value to tell the anonymous id from a person's.
Task<std::string> anonymousIdNow() {
    co_return "anon-1";
}

// Lets a task run on without being awaited.
void detach(Task<void> task) {
    static_cast<void>(task);
}

// The members outlive each service, which is a local of the test body, so the callbacks that
// capture this stay valid.
class AnalyticsServiceTest : public ::testing::Test {
  protected:
    // Each call builds fresh inputs, but their callbacks share the fixture's state and read it
    // when called, not when the service is created.
    AnalyticsService::Inputs inputs() {
        AnalyticsService::Inputs in;
        in.projectKey = "phc_0123456789abcdefghijklmnopqrstuvwxyzABCDEFGHIJ";
        in.host = server.baseUrl().toStdString();
        in.baseProperties = [] { return Json{{"app", "vireldeck"}, {"$set", {{"plan", "free"}}}}; };
        in.sharingEnabled = [this] { return sharing; };
        in.anonymousId = anonymousIdNow;
        in.isConsentResolved = [this] { return consent; };
        in.now = [this] { return clock; };
        return in;
    }
    // Throws when that request has not arrived, which fails the test rather than reading past the
    // end.
    Json batchOf(size_t request) const { return Json::parse(server.requests().at(request).body.toStdString()); }
    // Gives an unwanted extra request the chance to show up before a test asserts that there is
    // none. Each pass returns early once no events are pending, so the ten take about 100 ms at
    // most.
    void settle() {
        for (int i = 0; i < 10; ++i) QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    }

    test::LocalHttpServer server;
    bool sharing = true;
    bool consent = true;
    // Fixed at 2023-11-14T22:13:20Z so that timestamps and session ids can be compared exactly;
    // time moves only when a test adds to it.
    AnalyticsService::Clock::time_point clock =
        AnalyticsService::Clock::time_point(std::chrono::milliseconds(1'700'000'000'000LL));
};

TEST_F(AnalyticsServiceTest, TwentyCapturesSendOneBatchAndTheTwentyFirstWaits) {
    AnalyticsService service(inputs());
    // The events numbered 0 to 19 fill the batch, and number 20 stays queued.
    for (int i = 0; i < 21; ++i) detach(service.capture("feature_used", Json{{"n", i}}));
    ASSERT_TRUE(server.waitForRequests(1));
    settle();
    ASSERT_EQ(server.requests().size(), 1u);
    const auto& request = server.requests()[0];
    EXPECT_EQ(request.method, "POST");
    EXPECT_EQ(request.path, "/batch/");
    EXPECT_EQ(request.header("Content-Type"), "application/json");
    const Json body = batchOf(0);
    EXPECT_EQ(body["api_key"], inputs().projectKey);
    ASSERT_EQ(body["batch"].size(), 20u);
    EXPECT_EQ(service.queuedCount(), 1u);

    const Json& first = body["batch"][0];
    EXPECT_EQ(first["event"], "feature_used");
    EXPECT_EQ(first["timestamp"], "2023-11-14T22:13:20.000Z");
    const Json& properties = first["properties"];
    EXPECT_EQ(properties["app"], "vireldeck");
    EXPECT_EQ(properties["n"], 0);
    EXPECT_EQ(properties["distinct_id"], "anon-1");
    EXPECT_EQ(properties["$lib"], "tessaryn");
    EXPECT_EQ(properties["$set"], Json({{"plan", "free"}}));
    const std::string session = properties["$session_id"];
    EXPECT_TRUE(
        std::regex_match(session, std::regex("[0-9a-f]{8}-[0-9a-f]{4}-7[0-9a-f]{3}-[89ab][0-9a-f]{3}-[0-9a-f]{12}")));
    // The first 48 bits of the id are the time: 1700000000000 is 018bcfe56800 in hex, twelve
    // digits that take 13 characters with the dash.
    EXPECT_EQ(session.substr(0, 13), "018bcfe5-6800") << "the capture time in milliseconds";

    // Python reads the body as JSON and the session id as an RFC version-7 UUID of that time.
    const std::string judged = test::runPython(R"(
import json, sys, uuid
body = json.load(sys.stdin)
u = uuid.UUID(body["batch"][0]["properties"]["$session_id"])
print(len(body["batch"]), u.version, u.variant == uuid.RFC_4122, int.from_bytes(u.bytes[:6], "big"))
)",
                                               request.body.toStdString());
    EXPECT_EQ(judged, "20 7 True 1700000000000\n");
}

TEST_F(AnalyticsServiceTest, AFailedBatchIsSentAgainFirst) {
    // Only the first request gets the 503; after that the queue of canned answers is empty and the
    // default 200 applies.
    server.enqueue({503, "busy"});
    AnalyticsService service(inputs());
    // Nineteen is one short of the sending threshold, so nothing leaves before the explicit flush.
    for (int i = 0; i < 19; ++i) detach(service.capture("e", Json{{"n", i}}));
    QCoro::waitFor(service.flush());
    EXPECT_EQ(service.queuedCount(), 19u) << "the 503 batch went back";
    // The 19 returned events plus this one make twenty, which sends the batch without a flush. The
    // returned ones keep their place in front, so "late" ends up at index 19.
    detach(service.capture("late"));
    ASSERT_TRUE(server.waitForRequests(2));
    settle();
    const Json second = batchOf(1);
    ASSERT_EQ(second["batch"].size(), 20u);
    EXPECT_EQ(second["batch"][0]["properties"]["n"], 0);
    EXPECT_EQ(second["batch"][19]["event"], "late");
    EXPECT_EQ(service.queuedCount(), 0u);
}

TEST_F(AnalyticsServiceTest, BeforeConsentTheNewest500WaitAndAreSentOnceSettled) {
    consent = false;
    AnalyticsService service(inputs());
    // Waiting events are capped at 500 and the oldest go first: of 0 to 599, the first 100 are
    // dropped and number 100 leads the batch.
    for (int i = 0; i < 600; ++i) detach(service.capture("e", Json{{"n", i}}));
    settle();
    EXPECT_TRUE(server.requests().empty());
    EXPECT_EQ(service.queuedCount(), 500u);
    consent = true;
    QCoro::waitFor(service.flush());
    ASSERT_EQ(server.requests().size(), 1u);
    // All 500 travel in one request, so twenty is the point that starts a send, not a limit on its
    // size.
    EXPECT_EQ(batchOf(0)["batch"].size(), 500u);
    EXPECT_EQ(batchOf(0)["batch"][0]["properties"]["n"], 100);
}

TEST_F(AnalyticsServiceTest, NothingHappensWithoutAKeyOrWithoutSharing) {
    auto unconfigured = inputs();
    unconfigured.projectKey.clear();
    AnalyticsService idle(unconfigured);
    // More than twenty, so a service that did queue them would also have tried to send.
    for (int i = 0; i < 25; ++i) detach(idle.capture("e"));
    QCoro::waitFor(idle.flush());
    QCoro::waitFor(idle.identify("person"));
    EXPECT_EQ(idle.queuedCount(), 0u);

    AnalyticsService service(inputs());
    detach(service.capture("e"));
    // The first event is already queued at this point; the flush below has to discard it, not send
    // it.
    sharing = false;
    detach(service.capture("e2"));
    QCoro::waitFor(service.flush());
    EXPECT_EQ(service.queuedCount(), 0u) << "stopping sharing drops the queue at the next send";
    settle();
    EXPECT_TRUE(server.requests().empty());
}

TEST_F(AnalyticsServiceTest, SessionsEndAfterIdlenessOrAfterADay) {
    consent = false;
    AnalyticsService service(inputs());
    detach(service.capture("a"));
    clock += 10min;
    detach(service.capture("b"));
    clock += 31min;
    detach(service.capture("c"));
    // Marking activity every 10 minutes keeps the session from going idle, so over 150 * 10 = 1500
    // minutes only its age can end it.
    for (int i = 0; i < 150; ++i) {  // every 10 minutes, 25 hours in all
        clock += 10min;
        service.markActivity();
    }
    detach(service.capture("d"));
    consent = true;
    QCoro::waitFor(service.flush());
    // Has to be a copy: batchOf returns a temporary, and a reference into it would dangle.
    const Json batch = batchOf(0)["batch"];
    auto session = [&](int i) { return batch[i]["properties"]["$session_id"].get<std::string>(); };
    EXPECT_EQ(session(0), session(1));
    EXPECT_NE(session(1), session(2));
    EXPECT_NE(session(2), session(3)) << "a session ends 24 hours after its start";
}

TEST_F(AnalyticsServiceTest, IdentifyAttachesThePersonButNotTheAnonymousId) {
    AnalyticsService service(inputs());
    // The person equals the anonymous id, so there is nothing to link and no event is made.
    QCoro::waitFor(service.identify("anon-1"));
    EXPECT_EQ(service.queuedCount(), 0u);
    EXPECT_TRUE(server.requests().empty());
    // Goes out at once although it is the only event, and later captures carry this person as
    // their distinct id.
    QCoro::waitFor(service.identify("person-7"));
    ASSERT_EQ(server.requests().size(), 1u);
    const Json entry = batchOf(0)["batch"][0];
    EXPECT_EQ(entry["event"], "$identify");
    EXPECT_EQ(entry["properties"]["distinct_id"], "person-7");
    EXPECT_EQ(entry["properties"]["$anon_distinct_id"], "anon-1");
    EXPECT_FALSE(entry["properties"].contains("app")) << "no base properties";
    consent = false;
    detach(service.capture("after"));
    consent = true;
    QCoro::waitFor(service.flush());
    EXPECT_EQ(batchOf(1)["batch"][0]["properties"]["distinct_id"], "person-7");
}

TEST_F(AnalyticsServiceTest, RepeatedErrorsAreMutedAndFatalOnesSentAtOnce) {
    consent = false;
    AnalyticsService service(inputs());
    for (int i = 0; i < 5; ++i)
        detach(service.trackError(std::runtime_error("cannot read /Users/someone/Documents/x.png"), "at a\nat b"));
    // Of five equal errors three are kept. The third carries the repeats_muted mark, and the
    // fourth and fifth are dropped.
    EXPECT_EQ(service.queuedCount(), 3u);
    consent = true;
    QCoro::waitFor(service.flush());
    const Json batch = batchOf(0)["batch"];
    EXPECT_EQ(batch[0]["properties"]["error_type"], "RuntimeError");
    EXPECT_EQ(batch[0]["properties"]["message"], "cannot read /Users/~/Documents/x.png");
    EXPECT_FALSE(batch[1]["properties"].contains("repeats_muted"));
    EXPECT_EQ(batch[2]["properties"]["repeats_muted"], true);

    // Four equal fatal reports exceed the three that muting allows, yet each makes its own
    // request: 1 earlier + 4 = 5.
    for (int i = 0; i < 4; ++i) QCoro::waitFor(service.trackError("Crash", "boom", "", true));
    EXPECT_EQ(server.requests().size(), 5u) << "each fatal report is sent at once";
}

TEST_F(AnalyticsServiceTest, TrackOperationsAnnounceLearnEventsEvenWhenDisabled) {
    std::vector<std::string> seen;
    // The bus outlives this test while the listener writes to a local vector, so it must be
    // unsubscribed before the vector goes away.
    const int id = LearnEventBus::instance().subscribe(
        [&](const LearnEvent& event) { seen.push_back(std::visit([](auto& e) { return e.toString(); }, event)); });
    auto unconfigured = inputs();
    unconfigured.projectKey.clear();
    AnalyticsService service(unconfigured);
    detach(service.trackFeatureUsed("stock_photos"));
    detach(service.trackExportCompleted("showcase_video"));
    LearnEventBus::instance().unsubscribe(id);
    // The announcement comes before any check for a key, and the exported event does not carry the
    // kind that was passed in.
    EXPECT_EQ(seen, (std::vector<std::string>{"FeatureUsed(stock_photos)", "Exported()"}));
}

TEST(LearnEventBus, DeliversReentrantEventsInOrderAndRecoversFromAFailure) {
    LearnEventBus& bus = LearnEventBus::instance();
    std::vector<std::string> log;
    bool fail = false;
    const int id = bus.subscribe([&](const LearnEvent& event) {
        const std::string text = std::visit([](auto& e) { return e.toString(); }, event);
        log.push_back("begin " + text);
        if (fail) throw std::runtime_error("listener failed");
        // Emitted while the listener is still running, this event has to wait: the log shows "end
        // FeatureUsed(x)" before "begin Exported()".
        if (std::holds_alternative<FeatureUsed>(event)) bus.emitEvent(Exported{});
        log.push_back("end " + text);
    });
    bus.emitEvent(FeatureUsed{"x"});
    EXPECT_EQ(log, (std::vector<std::string>{"begin FeatureUsed(x)", "end FeatureUsed(x)", "begin Exported()",
                                             "end Exported()"}));
    fail = true;
    // The listener's exception reaches the emitter. The bus must still leave its delivering state,
    // or the next event would be queued and never delivered.
    EXPECT_THROW(bus.emitEvent(Exported{}), std::runtime_error);
    fail = false;
    log.clear();
    bus.emitEvent(Exported{});
    // Just one begin and end pair, so the event that failed is not delivered a second time.
    EXPECT_EQ(log, (std::vector<std::string>{"begin Exported()", "end Exported()"}));
    bus.unsubscribe(id);
}

}  // namespace
}  // namespace vd
