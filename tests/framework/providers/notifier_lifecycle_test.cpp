/*
 * Checks when notifiers are created, rebuilt and destroyed by a ProviderContainer. The notifiers
 * write their onDispose and destructor calls to one global list, and the teardown test compares
 * that list with the expected order. The greeting provider watches the one called first, so a
 * rename there reruns build() on the existing Greeting object. Other cases cover access after
 * dispose() and a notifier that was never built by a container.
 */
#include "framework/providers/providers.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

namespace vd {
namespace {

// Destructors write here in every test that drops a container, so a test that checks the list must
// clear it first.
std::vector<std::string> events;

class Named : public Notifier<std::string> {
  public:
    explicit Named(std::string name = "?") : _name(std::move(name)) {}
    ~Named() override { events.push_back("destroy " + _name); }

    std::string build(Ref& ref) override {
        // The callback owns a copy of the name, so what it logs does not depend on the notifier's
        // members.
        ref.onDispose([name = _name] { events.push_back("onDispose " + name); });
        return _name;
    }
    void rename(std::string name) { setState(std::move(name)); }

  private:
    std::string _name;
};

// The factory passes the name in; a default-constructed Named would be called "?" and the two
// could not be told apart in the list.
const NotifierProvider<Named> first([] { return std::make_unique<Named>("first"); });
const NotifierProvider<Named> second([] { return std::make_unique<Named>("second"); });

// Watches first, so it rebuilds (on the same notifier) when first changes.
class Greeting : public Notifier<std::string> {
  public:
    ~Greeting() override { events.push_back("destroy greeting"); }
    std::string build(Ref& ref) override {
        ++builds;
        return "hello " + ref.watch(first);
    }
    void shout() { setState(state() + "!"); }
    int builds = 0;
};

const NotifierProvider<Greeting> greeting;

TEST(NotifierLifecycle, DisposingTheContainerDisposesNotifiersInReverseCreationOrder) {
    events.clear();
    {
        ProviderContainer container;
        container.read(second);
        // first must be read before greeting, so that greeting's build finds it already created.
        // Creation order is then second, first, greeting, and teardown runs backwards.
        container.read(first);
        container.read(greeting);
        EXPECT_TRUE(events.empty());
    }
    EXPECT_EQ(events, (std::vector<std::string>{"destroy greeting", "onDispose first", "destroy first",
                                                "onDispose second", "destroy second"}));
}

TEST(NotifierLifecycle, ADisposedContainerRefusesReads) {
    ProviderContainer container;
    container.read(first);
    container.dispose();
    EXPECT_THROW(container.read(first), std::logic_error);
    EXPECT_THROW(container.notifier(first), std::logic_error);
}

TEST(NotifierLifecycle, WatchedChangeRebuildsStateOnTheSameNotifier) {
    ProviderContainer container;
    Greeting& notifier = container.notifier(greeting);
    // Changes the state from "hello first" to "hello first!" without running build(), so the build
    // count stays at 1 until the rename.
    notifier.shout();
    EXPECT_EQ(container.read(greeting), "hello first!");

    container.notifier(first).rename("world");
    EXPECT_EQ(container.read(greeting), "hello world") << "build() resets the state";
    EXPECT_EQ(&container.notifier(greeting), &notifier);
    EXPECT_EQ(notifier.builds, 2);
}

TEST(NotifierLifecycle, StateBeforeTheFirstBuildIsAnError) {
    // Constructed by hand, with no container to run build(), so there is no state to read or to
    // replace.
    Named loose("loose");
    EXPECT_THROW(loose.state(), std::logic_error);
    EXPECT_THROW(loose.rename("x"), std::logic_error);
}

}  // namespace
}  // namespace vd
