#include "framework/providers/providers.h"

#include <gtest/gtest.h>

#include <map>
#include <string>

namespace vd {
namespace {

std::map<std::string, int> builds;

const ProviderFamily<std::string, std::string> greetingFor([](Ref&, const std::string& name) {
    ++builds[name];
    return "hi " + name;
});

class PageCounter : public Notifier<int> {
public:
    explicit PageCounter(int start) : _start(start) {}
    int build(Ref&) override { return _start; }
    void increment() { setState(state() + 1); }

private:
    int _start;
};

const NotifierProviderFamily<PageCounter, int> pageCounter;

TEST(ProviderFamily, OneInstancePerArgument) {
    builds.clear();
    ProviderContainer container;
    EXPECT_EQ(container.read(greetingFor("ana")), "hi ana");
    EXPECT_EQ(container.read(greetingFor("bo")), "hi bo");
    EXPECT_EQ(container.read(greetingFor(std::string("an") + "a")), "hi ana");
    EXPECT_EQ(builds, (std::map<std::string, int>{{"ana", 1}, {"bo", 1}}));
}

TEST(ProviderFamily, NotifierMembersKeepSeparateState) {
    ProviderContainer container;
    container.notifier(pageCounter(10)).increment();
    container.notifier(pageCounter(10)).increment();
    container.notifier(pageCounter(20)).increment();
    EXPECT_EQ(container.read(pageCounter(10)), 12);
    EXPECT_EQ(container.read(pageCounter(20)), 21);
    EXPECT_EQ(container.read(pageCounter(30)), 30);
}

TEST(ProviderFamily, MembersCanBeOverriddenOneByOneOrAllAtOnce) {
    ProviderContainer one({greetingFor("ana").overrideWithValue("hello ana")});
    EXPECT_EQ(one.read(greetingFor("ana")), "hello ana");
    EXPECT_EQ(one.read(greetingFor("bo")), "hi bo");

    ProviderContainer all({greetingFor.overrideWith([](ProviderKey key, const std::string& name) {
        return Provider<std::string>(std::move(key), [name](Ref&) { return "yo " + name; });
    })});
    EXPECT_EQ(all.read(greetingFor("ana")), "yo ana");
    EXPECT_EQ(all.read(greetingFor("bo")), "yo bo");
}

}  // namespace
}  // namespace vd
