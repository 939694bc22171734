/*
 * Follows asynchronous providers from loading to data or error, and checks what happens when a
 * build is overtaken, pre-empted by a set state, or outlived by nothing that wants its result. The
 * search provider watches the query notifier, so setting a new query starts another build with a
 * shorter delay. Tests drive Qt's event loop through QCoro, either until a provider's future ends
 * or for a fixed time longer than the builds they wait out. The call counter is global, so tests
 * that use search set it to zero first.
 */
#include "framework/providers/providers.h"

#include <gtest/gtest.h>

#include <QCoro/QCoroTimer>

#include <chrono>
#include <stdexcept>
#include <string>
#include <vector>

namespace vd {
namespace {

using namespace std::chrono_literals;

class Query : public Notifier<std::string> {
  public:
    std::string build(Ref&) override { return "a"; }
    void set(std::string text) { setState(std::move(text)); }
};
const NotifierProvider<Query> query;

// Answers after a delay that shrinks with each call, so a later call finishes first.
int searchCalls = 0;
// The text is taken by value so that the coroutine owns it; a reference could dangle once the
// caller returns during the sleep.
Task<std::string> slowEcho(std::string text, int delayMs) {
    co_await QCoro::sleepFor(std::chrono::milliseconds(delayMs));
    // Thrown after the sleep, so the error reaches the provider through the task and not from the
    // call itself.
    if (text == "boom") throw std::runtime_error("search failed");
    co_return "result " + text;
}
const FutureProvider<std::string> search([](Ref& ref) {
    // Watching, not just reading, is what makes a new query rebuild this provider.
    const std::string text = ref.watch(query);
    // Integer division gives 40 ms for the first call, 20 ms for the second and 13 ms for the
    // third.
    return slowEcho(text, 40 / ++searchCalls);
});

// Drives the event loop until the provider is no longer loading.
template <typename P>
auto settle(ProviderContainer& container, const P& provider) {
    // Capturing by reference works here because waitFor below does not return before the coroutine
    // has ended.
    auto wait = [&]() -> Task<bool> {
        try {
            // A failure is swallowed on purpose: the caller finds it in the AsyncValue that settle
            // returns.
            co_await container.future(provider);
        } catch (...) {
        }
        co_return true;
    };
    QCoro::waitFor(wait());
    return container.read(provider);
}

TEST(AsyncProvider, FutureProviderGoesFromLoadingToDataOrError) {
    searchCalls = 0;
    ProviderContainer container;
    std::vector<std::string> seen;
    auto describe = [](const AsyncValue<std::string>& value) {
        return value.isLoading()  ? std::string("loading")
               : value.hasError() ? "error: " + value.errorText()
                                  : *value.valueOrNull();
    };
    auto subscription = container.listen(
        search,
        [&](const AsyncValue<std::string>&, const AsyncValue<std::string>& next) { seen.push_back(describe(next)); });
    EXPECT_TRUE(container.read(search).isLoading());
    EXPECT_EQ(describe(settle(container, search)), "result a");

    container.notifier(query).set("boom");
    const AsyncValue<std::string> failed = settle(container, search);
    EXPECT_EQ(failed.errorText(), "search failed");
    EXPECT_THROW(failed.value(), std::runtime_error);

    // The loading state present when listening began is not reported. The new query then brings a
    // second loading before the error.
    EXPECT_EQ(seen, (std::vector<std::string>{"result a", "loading", "error: search failed"}));
}

TEST(AsyncProvider, AResultFromABuildThatWasOvertakenIsDropped) {
    searchCalls = 0;
    ProviderContainer container;
    std::vector<std::string> heard;
    auto subscription =
        container.listen(search, [&](const AsyncValue<std::string>&, const AsyncValue<std::string>& next) {
            if (next.hasValue()) heard.push_back(next.value());
        });
    container.notifier(query).set("b");  // second call: 20 ms; the first (40 ms) is now stale
    EXPECT_EQ(settle(container, search).value(), "result b");
    // Waits beyond the 40 ms of the first build, so its late result would show up in the checks
    // below if it were let through.
    QCoro::waitFor(QCoro::sleepFor(60ms));
    EXPECT_EQ(heard, (std::vector<std::string>{"result b"}));
    EXPECT_EQ(container.read(search).value(), "result b");
}

TEST(AsyncProvider, FutureAwaitsTheValueAndRethrowsTheError) {
    searchCalls = 0;
    ProviderContainer container;
    auto flow = [&]() -> Task<std::string> {
        std::string first = co_await container.future(search);
        // The new query makes the earlier result out of date, so the future awaited next belongs
        // to the rebuild and throws.
        container.notifier(query).set("boom");
        try {
            co_await container.future(search);
        } catch (const std::runtime_error& error) {
            co_return first + " then " + error.what();
        }
        co_return first;
    };
    EXPECT_EQ(QCoro::waitFor(flow()), "result a then search failed");
}

class Profile : public AsyncNotifier<std::string> {
  public:
    Task<std::string> build(Ref&) override {
        co_await QCoro::sleepFor(5ms);
        co_return "loaded";
    }
    void rename(std::string name) { setState(AsyncValue<std::string>::data(std::move(name))); }
};
const AsyncNotifierProvider<Profile> profile;

TEST(AsyncProvider, AsyncNotifierLoadsThenItsMethodsReplaceTheState) {
    ProviderContainer container;
    EXPECT_TRUE(container.read(profile).isLoading());
    EXPECT_EQ(settle(container, profile).value(), "loaded");
    container.notifier(profile).rename("edited");
    EXPECT_EQ(container.read(profile).value(), "edited");
}

TEST(AsyncProvider, AStateSetWhileLoadingIsNotOverwrittenByTheBuild) {
    ProviderContainer container;
    // Reading starts the 5 ms build; the rename then arrives while it is still asleep.
    container.read(profile);
    container.notifier(profile).rename("early");
    // 20 ms is well past the end of the build, so a late "loaded" would have replaced "early" by
    // now.
    QCoro::waitFor(QCoro::sleepFor(20ms));
    EXPECT_EQ(container.read(profile).value(), "early");
}

TEST(AsyncProvider, AResultArrivingAfterDisposalIsIgnored) {
    auto container = std::make_unique<ProviderContainer>();
    container->read(profile);
    // The container goes while the build is still asleep; the wait below lets the build wake up
    // with no container left.
    container.reset();
    QCoro::waitFor(QCoro::sleepFor(20ms));
    // There is no state left to compare: the test passes by getting here without a crash.
    SUCCEED();
}

TEST(AsyncProvider, FutureFailsWhenTheContainerEndsWhileLoading) {
    auto container = std::make_unique<ProviderContainer>();
    std::string outcome;
    auto waiter = [&]() -> Task<> {
        try {
            co_await container->future(profile);
            outcome = "value";
        } catch (const std::logic_error& error) {
            outcome = error.what();
        }
    }();
    container->dispose();
    // No event loop runs between dispose() and this check, so the waiting future has to fail
    // before dispose() returns.
    EXPECT_EQ(outcome, "ProviderContainer is disposed");
    QCoro::waitFor(QCoro::sleepFor(20ms));  // lets the orphaned build finish
}

TEST(AsyncProvider, OverrideWithValueSkipsTheCoroutine) {
    ProviderContainer container({search.overrideWithValue(AsyncValue<std::string>::data("canned"))});
    // The value is there on the first read, with no loading phase to wait for.
    EXPECT_EQ(container.read(search).value(), "canned");
}

TEST(AsyncProvider, AsyncValueEqualityAndAccessors) {
    using V = AsyncValue<int>;
    const V failure = V::error(std::make_exception_ptr(std::runtime_error("x")));
    EXPECT_EQ(V::loading(), V());
    EXPECT_EQ(V::data(1), V::data(1));
    EXPECT_NE(V::data(1), V::data(2));
    EXPECT_NE(V::data(1), V::loading());
    // Two separately made exceptions of the same type and text compare equal, so equality does not
    // rest on the pointers being the same.
    EXPECT_EQ(failure, V::error(std::make_exception_ptr(std::runtime_error("x"))));
    EXPECT_THROW(V::loading().value(), std::logic_error);
    // While loading, value() throws but valueOrNull() gives a null pointer, so the caller must
    // test it before use.
    EXPECT_EQ(V::loading().valueOrNull(), nullptr);
    EXPECT_EQ(failure.errorText(), "x");
}

}  // namespace
}  // namespace vd
