/*
 * Checks that a provider family gives each argument its own member, with its own state, build and
 * override, for plain, notifier, future and async notifier families. Calling a family with an
 * argument names a member, and the container finds the state that belongs to it. Each test makes
 * its own containers, so state does not carry over, but the build counter is global and is cleared
 * by the test that reads it.
 */
#include "framework/providers/providers.h"

#include <gtest/gtest.h>

#include <QCoro/QCoroTimer>

#include <chrono>
#include <map>
#include <string>

namespace vd {
namespace {

// Counts builds per name, which tells a cached read from a repeated build that gives the same
// text.
std::map<std::string, int> builds;

const ProviderFamily<std::string, std::string> greetingFor([](Ref&, const std::string& name) {
    ++builds[name];
    return "hi " + name;
});

class PageCounter : public Notifier<int> {
  public:
    explicit PageCounter(int start) : _start(start) {}
    // The family argument, handed to the constructor, becomes the member's first state.
    int build(Ref&) override { return _start; }
    void increment() { setState(state() + 1); }

  private:
    int _start;
};

const NotifierProviderFamily<PageCounter, int> pageCounter;

// Both finish after a suspension, so each member must still hold its own argument by then.
const FutureProviderFamily<std::string, std::string> slowGreeting([](Ref&, std::string name) -> Task<std::string> {
    co_await QCoro::sleepFor(std::chrono::milliseconds(2));
    co_return "hey " + name;
});

class ItemLoader : public AsyncNotifier<std::string> {
  public:
    explicit ItemLoader(int id) : _id(id) {}
    Task<std::string> build(Ref&) override {
        co_await QCoro::sleepFor(std::chrono::milliseconds(2));
        // Read after the sleep, so the notifier must have kept its own id; a shared one would give
        // both items the same text.
        co_return "item " + std::to_string(_id);
    }
    void rename(std::string name) { setState(AsyncValue<std::string>::data(std::move(name))); }

  private:
    int _id;
};

const AsyncNotifierProviderFamily<ItemLoader, int> item;

template <typename P>
std::string settled(ProviderContainer& container, const P& provider) {
    // Runs the event loop until the member has loaded. A failed build throws from here.
    return QCoro::waitFor(container.future(provider));
}

TEST(ProviderFamily, OneInstancePerArgument) {
    builds.clear();
    ProviderContainer container;
    EXPECT_EQ(container.read(greetingFor("ana")), "hi ana");
    EXPECT_EQ(container.read(greetingFor("bo")), "hi bo");
    // This string is put together at run time, so finding the first member again shows that
    // arguments are compared by content.
    EXPECT_EQ(container.read(greetingFor(std::string("an") + "a")), "hi ana");
    EXPECT_EQ(builds, (std::map<std::string, int>{{"ana", 1}, {"bo", 1}}));
}

TEST(ProviderFamily, NotifierMembersKeepSeparateState) {
    ProviderContainer container;
    // Each call names the member afresh, yet both increments reach the same state: 10 + 1 + 1 =
    // 12. Member 20 ends at 21, and 30 keeps its start value.
    container.notifier(pageCounter(10)).increment();
    container.notifier(pageCounter(10)).increment();
    container.notifier(pageCounter(20)).increment();
    EXPECT_EQ(container.read(pageCounter(10)), 12);
    EXPECT_EQ(container.read(pageCounter(20)), 21);
    EXPECT_EQ(container.read(pageCounter(30)), 30);
}

TEST(ProviderFamily, AsyncMembersLoadTheirOwnArgumentAndKeepSeparateState) {
    ProviderContainer container;
    EXPECT_TRUE(container.read(slowGreeting("ana")).isLoading());
    EXPECT_EQ(settled(container, slowGreeting("ana")), "hey ana");
    EXPECT_EQ(settled(container, slowGreeting("bo")), "hey bo");

    EXPECT_EQ(settled(container, item(1)), "item 1");
    EXPECT_EQ(settled(container, item(2)), "item 2");
    container.notifier(item(1)).rename("first");
    EXPECT_EQ(container.read(item(1)).value(), "first");
    // Renaming item 1 must leave its neighbour's loaded value alone.
    EXPECT_EQ(container.read(item(2)).value(), "item 2");
}

TEST(ProviderFamily, MembersCanBeOverriddenOneByOneOrAllAtOnce) {
    ProviderContainer one({greetingFor("ana").overrideWithValue("hello ana")});
    EXPECT_EQ(one.read(greetingFor("ana")), "hello ana");
    // A member without an override of its own still goes through the family's normal build.
    EXPECT_EQ(one.read(greetingFor("bo")), "hi bo");

    // The override receives the key of the member asked for and passes it on, so the new provider
    // stands in for that member. The name is captured by value because the build may run after the
    // reference has ended.
    ProviderContainer all({greetingFor.overrideWith([](ProviderKey key, const std::string& name) {
        return Provider<std::string>(std::move(key), [name](Ref&) { return "yo " + name; });
    })});
    EXPECT_EQ(all.read(greetingFor("ana")), "yo ana");
    EXPECT_EQ(all.read(greetingFor("bo")), "yo bo");
}

}  // namespace
}  // namespace vd
