// Method channels between two linked messenger ends: dispatch, answers, threading and the
// exactly-once rule.
#include "framework/channels/method_channel.h"
#include "framework/channels/method_arguments.h"
#include "framework/channels/method_table.h"
#include "framework/logging/log_capture.h"

#include <QCoreApplication>
#include <QTest>
#include <QThread>

#include <gtest/gtest.h>

#include <atomic>
#include <memory>
#include <stdexcept>
#include <thread>
#include <vector>

namespace vd {
namespace {

// Both ends use this one name, so a call sent on one end finds the handler set on the other.
constexpr auto kChannel = "com.tessaryn/test";

// Awaits a call the way application code does, keeping what it got.
Task<> awaitInto(Task<MethodResponse> call, std::optional<MethodResponse>& out) {
    // The coroutine keeps a reference to the caller's variable and fills it only once the answer
    // arrives, so that variable must outlive the task.
    out = co_await std::move(call);
}

// Two linked ends living on the test's own thread. Nothing sent from one reaches the other until
// the event loop runs, so each test has to wait or pump events before it looks at a result.
class MethodChannelTest : public ::testing::Test {
  protected:
    MethodChannelTest() { BinaryMessenger::link(host, logic); }

    // Calls from the logic's end and waits for the answer.
    MethodResponse call(const std::string& method, const EncodableValue& arguments = {}) {
        // Waiting runs an event loop, which is what lets the handler on this same thread be called
        // and its answer come back while the test stands here.
        return QCoro::waitFor(logicChannel.invoke(method, arguments));
    }

    // Lets queued deliveries run, so a late second answer would have arrived.
    static void drainEvents() {
        // Handling one event may queue another, so a single pass could end before the last
        // delivery.
        for (int i = 0; i < 5; ++i) QCoreApplication::processEvents();
    }

    // The messengers are declared before the channels because members are built in this order and
    // each channel is constructed from its messenger.
    BinaryMessenger host;
    BinaryMessenger logic;
    MethodChannel hostChannel{host, kChannel};
    MethodChannel logicChannel{logic, kChannel};
};

TEST_F(MethodChannelTest, DeliversCallsLaterAndReturnsTheAnswer) {
    std::vector<MethodCall> received;
    hostChannel.setMethodCallHandler([&](const MethodCall& call, const MethodResult& result) {
        received.push_back(call);
        result.success(EncodableMap{{"echo", call.arguments}});
    });
    std::optional<MethodResponse> response;
    logicChannel.invokeMethod("echo", "ü", [&](MethodResponse r) { response = std::move(r); });
    // The event loop has not run since the call was made, so anything received by now would have
    // been delivered from inside invokeMethod.
    EXPECT_TRUE(received.empty()) << "a call must not run inside invokeMethod";

    // The wait returns false after five seconds without an answer, and the assertion then ends the
    // test before the empty optional is read.
    ASSERT_TRUE(QTest::qWaitFor([&] { return response.has_value(); }, 5000));
    EXPECT_EQ(*response, MethodResponse::success(EncodableMap{{"echo", "ü"}}));
    ASSERT_EQ(received.size(), 1u);
    EXPECT_EQ(received[0], (MethodCall{"echo", "ü"}));
}

TEST_F(MethodChannelTest, AnswersNotImplementedForNamesTheTableLacks) {
    hostChannel.setMethodCallHandler(methodTable({
        {"probe", [](const EncodableValue&, const MethodResult& result) { result.success(true); }},
    }));
    EXPECT_EQ(call("probe"), MethodResponse::success(true));
    // Names must match exactly: a different case or one trailing space makes another method.
    EXPECT_TRUE(call("Probe").isNotImplemented());
    EXPECT_TRUE(call("probe ").isNotImplemented());
    EXPECT_TRUE(call("somethingElse").isNotImplemented());
}

TEST_F(MethodChannelTest, CarriesErrorsWithNullDetails) {
    hostChannel.setMethodCallHandler([](const MethodCall&, const MethodResult& result) {
        // Only a code and a message are given here; the details left out must arrive as null.
        result.error("NO_SESSION", "finish called with no active session.");
    });
    const MethodResponse response = call("finish");
    EXPECT_EQ(response, MethodResponse::error("NO_SESSION", std::string("finish called with no active session.")));
    EXPECT_TRUE(response.errorDetails.isNull());
}

TEST_F(MethodChannelTest, ChannelWithoutHandlerGetsTheEmptyReply) {
    EXPECT_TRUE(call("anything").isNotImplemented());

    std::optional<std::vector<uint8_t>> raw;
    // Sending through the messenger itself, below the method channel, shows the raw reply. It must
    // arrive, with no bytes in it, so that a caller is not left waiting.
    logic.send("com.tessaryn/nobody", {7, 1, 'x', 0}, [&](std::vector<uint8_t> reply) { raw = std::move(reply); });
    ASSERT_TRUE(QTest::qWaitFor([&] { return raw.has_value(); }, 5000));
    EXPECT_TRUE(raw->empty());
}

TEST_F(MethodChannelTest, BothEndsServeTheSameChannelNameSeparately) {
    hostChannel.setMethodCallHandler([](const MethodCall&, const MethodResult& result) { result.success("host"); });
    logicChannel.setMethodCallHandler([](const MethodCall&, const MethodResult& result) { result.success("logic"); });
    // The call goes from the logic end to the host's handler, and the next one goes the other way.
    // If the ends shared one handler per name, the second registration would replace the first and
    // both calls would give "logic".
    EXPECT_EQ(call("who"), MethodResponse::success("host"));
    EXPECT_EQ(QCoro::waitFor(hostChannel.invoke("who", {})), MethodResponse::success("logic"));
}

TEST_F(MethodChannelTest, WorkerAnswerReachesTheCallerOnTheUiThread) {
    std::thread worker;
    std::atomic<bool> answeredOffUiThread = false;
    hostChannel.setMethodCallHandler([&](const MethodCall&, const MethodResult& result) {
        // The handler returns before the worker answers, so the worker takes its own copy of the
        // result. The thread object lives outside the handler so that the test can join it.
        worker = std::thread([&answeredOffUiThread, result] {
            answeredOffUiThread = QThread::currentThread() != QCoreApplication::instance()->thread();
            result.success(int64_t{99});
        });
    });
    std::optional<MethodResponse> response;
    QThread* deliveredOn = nullptr;
    logicChannel.invokeMethod("slow", {}, [&](MethodResponse r) {
        // The callback records its own thread, since the answer is given on the worker but must be
        // delivered on the UI thread.
        deliveredOn = QThread::currentThread();
        response = std::move(r);
    });
    ASSERT_TRUE(QTest::qWaitFor([&] { return response.has_value(); }, 5000));
    worker.join();
    EXPECT_TRUE(answeredOffUiThread);
    EXPECT_EQ(deliveredOn, QCoreApplication::instance()->thread());
    EXPECT_EQ(*response, MethodResponse::success(int64_t{99}));
}

TEST_F(MethodChannelTest, OnlyTheFirstAnswerIsDelivered) {
    hostChannel.setMethodCallHandler([](const MethodCall&, const MethodResult& result) {
        // Copies share one answered state. The first success settles it, the three later attempts
        // through either copy are ignored, and the copy reports itself answered though the
        // original gave the answer.
        const MethodResult copy = result;
        result.success(int64_t{1});
        copy.error("LATE", "ignored");
        result.notImplemented();
        copy.success(int64_t{2});
        EXPECT_TRUE(copy.answered());
    });
    int deliveries = 0;
    std::optional<MethodResponse> response;
    logicChannel.invokeMethod("once", {}, [&](MethodResponse r) {
        ++deliveries;
        response = std::move(r);
    });
    ASSERT_TRUE(QTest::qWaitFor([&] { return response.has_value(); }, 5000));
    // The wait ends at the first delivery, so a second one still in the queue would go uncounted
    // without this.
    drainEvents();
    EXPECT_EQ(deliveries, 1);
    EXPECT_EQ(*response, MethodResponse::success(int64_t{1}));
}

TEST_F(MethodChannelTest, RacingWorkersStillAnswerOnce) {
    std::vector<std::thread> workers;
    hostChannel.setMethodCallHandler([&](const MethodCall&, const MethodResult& result) {
        // Each thread holds its own copy of the result and its number, because the handler returns
        // while they run. Any of the values 0 to 7 may win, so the test checks only the number of
        // deliveries.
        for (int i = 0; i < 8; ++i) workers.emplace_back([result, i] { result.success(int64_t{i}); });
    });
    int deliveries = 0;
    logicChannel.invokeMethod("race", {}, [&](MethodResponse) { ++deliveries; });
    ASSERT_TRUE(QTest::qWaitFor([&] { return deliveries > 0; }, 5000));
    // Joining first means that every worker has made its attempt; draining afterwards then brings
    // in any extra answer before the count.
    for (auto& worker : workers) worker.join();
    drainEvents();
    EXPECT_EQ(deliveries, 1);
}

TEST_F(MethodChannelTest, HandlerThatThrowsStillAnswers) {
    hostChannel.setMethodCallHandler([](const MethodCall& call, const MethodResult&) {
        // A standard exception passes on its text as the error message, while a thrown int has
        // none and becomes "unknown error". The handler never touches its result, so the error
        // answer must come from the channel.
        if (call.method == "standard") throw std::runtime_error("boom");
        throw 42;
    });
    EXPECT_EQ(call("standard"), MethodResponse::error("HANDLER_FAILED", std::string("boom")));
    EXPECT_EQ(call("other"), MethodResponse::error("HANDLER_FAILED", std::string("unknown error")));
}

TEST_F(MethodChannelTest, ResponseCallbackThatThrowsIsLoggedAndGoesNoFurther) {
    hostChannel.setMethodCallHandler([](const MethodCall&, const MethodResult& result) { result.success(); });
    // The capture has to exist before the callbacks run, or their log lines would be missed.
    LogCapture log;
    int ran = 0;
    logicChannel.invokeMethod("a", {}, [&](MethodResponse) {
        // Counting comes before the throw, otherwise the wait below would never see both callbacks
        // done.
        ++ran;
        throw std::runtime_error("callback broke");
    });
    logicChannel.invokeMethod("b", {}, [&](MethodResponse) {
        ++ran;
        throw 7;
    });
    // The callbacks run inside this wait, so an exception that escaped one of them would come out
    // here. Reaching a count of 2 also shows that the first failure does not keep the second
    // response from its callback.
    EXPECT_NO_THROW(EXPECT_TRUE(QTest::qWaitFor([&] { return ran == 2; }, 5000)));
    EXPECT_TRUE(log.contains("a: handling the response failed: callback broke"));
    EXPECT_TRUE(log.contains("b: handling the response failed: unknown error"));
}

TEST_F(MethodChannelTest, ResultDroppedUnansweredAnswersNotImplementedOnce) {
    std::thread worker;
    hostChannel.setMethodCallHandler([&](const MethodCall& call, const MethodResult& result) {
        // The copy taken by the worker may be the last one, going away off the UI thread.
        if (call.method == "dropOnWorker") worker = std::thread([result] {});
    });
    // The handler does nothing for "dropHere", so the result goes away unanswered when the call
    // ends. For "dropOnWorker" the empty thread function still holds a copy, which may outlive the
    // handler's.
    for (const char* method : {"dropHere", "dropOnWorker"}) {
        SCOPED_TRACE(method);
        int deliveries = 0;
        QThread* deliveredOn = nullptr;
        std::optional<MethodResponse> response;
        logicChannel.invokeMethod(method, {}, [&](MethodResponse r) {
            ++deliveries;
            deliveredOn = QThread::currentThread();
            response = std::move(r);
        });
        ASSERT_TRUE(QTest::qWaitFor([&] { return response.has_value(); }, 5000));
        // Only the second pass starts a thread. Joining it before draining makes sure that its
        // copy is gone and that anything its release queued gets counted.
        if (worker.joinable()) worker.join();
        drainEvents();
        EXPECT_EQ(deliveries, 1);
        EXPECT_EQ(deliveredOn, QCoreApplication::instance()->thread());
        EXPECT_TRUE(response->isNotImplemented());
    }

    std::optional<MethodResponse> awaited;
    // The same drop seen from a coroutine, which would stay suspended for good if no answer came.
    const Task<> awaiting = awaitInto(logicChannel.invoke("dropHere", {}), awaited);
    ASSERT_TRUE(QTest::qWaitFor([&] { return awaited.has_value(); }, 5000));
    EXPECT_TRUE(awaited->isNotImplemented());
}

TEST(MethodChannelLifetime, CallQueuedToAnEndDestroyedFirstAnswersNotImplemented) {
    BinaryMessenger caller;
    auto receiver = std::make_unique<BinaryMessenger>();
    BinaryMessenger::link(caller, *receiver);
    MethodChannel(*receiver, kChannel).setMethodCallHandler([](const MethodCall&, const MethodResult& result) {
        result.success("too late to run");
    });

    std::optional<MethodResponse> awaited;
    // The temporary channel is gone after this statement, yet the pending call must still be
    // answered. The call is only queued so far, as no event loop has run.
    const Task<> awaiting = awaitInto(MethodChannel(caller, kChannel).invoke("late", {}), awaited);
    // Destroying the receiver now means that its handler never runs, so the answer has to be "not
    // implemented" and not the handler's text.
    receiver.reset();
    EXPECT_FALSE(awaited.has_value()) << "the answer must not run inside the other end's destructor";
    ASSERT_TRUE(QTest::qWaitFor([&] { return awaited.has_value(); }, 5000));
    EXPECT_TRUE(awaited->isNotImplemented());
}

TEST_F(MethodChannelTest, UnreadableCallGetsTheEmptyReply) {
    bool handled = false;
    // The flag shows whether the handler was reached: a message that can't be read as a call must
    // be answered before that point.
    hostChannel.setMethodCallHandler([&](const MethodCall&, const MethodResult& result) {
        handled = true;
        result.success();
    });
    std::optional<std::vector<uint8_t>> raw;
    logic.send(kChannel, {3, 1, 0, 0, 0, 0}, [&](std::vector<uint8_t> reply) { raw = std::move(reply); });
    ASSERT_TRUE(QTest::qWaitFor([&] { return raw.has_value(); }, 5000));
    EXPECT_TRUE(raw->empty());
    EXPECT_FALSE(handled);
}

// Outside any scope the slot reads "none", which lets the test tell the handler's view from that
// of the task.
const AsyncSlot<std::string> callScope{"none"};

TEST_F(MethodChannelTest, TheCoroutineContextHoldsAcrossAnAwaitedCall) {
    hostChannel.setMethodCallHandler([](const MethodCall&, const MethodResult& result) {
        // Code outside the awaiting task does not see its scope.
        result.success(callScope.get());
    });
    auto flow = [](const MethodChannel& channel) -> Task<std::string> {
        Task<MethodResponse> call = channel.invoke("whoAsks", {});
        // The task is suspended here and resumes from the event loop, after the scope that set the
        // slot has ended. Reading the slot afterwards must still give "english".
        MethodResponse response = co_await call;
        const std::string* answer = asString(response.result);
        co_return (answer ? *answer : std::string("?")) + "/" + callScope.get();
    };
    // The scope covers only the start of the flow and ends when this lambda returns. In the result
    // "none/english", the first part is what the handler saw and the second what the task saw
    // after resuming.
    Task<std::string> task = [&] {
        AsyncScope scope(callScope, std::string("english"));
        return flow(logicChannel);
    }();
    EXPECT_EQ(QCoro::waitFor(task), "none/english");
}

// Run under ThreadSanitizer too: senders on other threads race the receiving end's destructor.
TEST(MethodChannelLifetime, SendingFromWorkersWhileThePeerIsDestroyedIsSafe) {
    BinaryMessenger sender;
    auto receiver = std::make_unique<BinaryMessenger>();
    BinaryMessenger::link(sender, *receiver);
    std::atomic<int> replies{0};
    // The workers spin on this flag, so that thread start-up does not spread them out and their
    // sends overlap with each other and with the destructor.
    std::atomic<bool> go{false};
    std::vector<std::thread> workers;
    for (int w = 0; w < 4; ++w)
        workers.emplace_back([&] {
            while (!go.load()) std::this_thread::yield();
            // Four workers with 500 sends each give the 2000 replies awaited at the end. No
            // handler is set on the receiver, so the reply is empty whether a send lands before,
            // during or after its destruction.
            for (int i = 0; i < 500; ++i)
                sender.send(kChannel, {0}, [&](std::vector<uint8_t>) { replies.fetch_add(1); });
        });
    go = true;
    // The short pause gives the workers time to begin, so that the receiver is likely to go away
    // in the middle of their sends.
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
    receiver.reset();
    for (auto& worker : workers) worker.join();
    // Every call gets its one (empty) reply on the sender's thread.
    ASSERT_TRUE(QTest::qWaitFor([&] { return replies.load() == 2000; }, 10000)) << replies.load();
}

}  // namespace
}  // namespace vd
