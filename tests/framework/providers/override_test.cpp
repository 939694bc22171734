/*
 * Exercises the replacement of providers per container, by value, by build function and by
 * notifier factory. Dependents such as endpoint are not replaced themselves; they pick up the
 * override because they watch through the container that reads them. A child container passes what
 * it does not override to its parent, and it is disposed together with that parent.
 */
#include "framework/providers/providers.h"

#include <gtest/gtest.h>

#include <string>

namespace vd {
namespace {

const Provider<std::string> apiBase([](Ref&) { return std::string("https://api.example"); });
const Provider<std::string> endpoint([](Ref& ref) { return ref.watch(apiBase) + "/v1"; });

class Theme : public Notifier<std::string> {
  public:
    std::string build(Ref&) override { return "light"; }
    virtual void toggle() { setState(state() == "light" ? "dark" : "light"); }
};

// Derives from Theme so that the override can stand in wherever a Theme is expected. toggle() is
// virtual, so calls through a Theme reference reach the empty version here.
class FixedTheme : public Theme {
  public:
    std::string build(Ref&) override { return "midnight"; }
    void toggle() override {}
};

const NotifierProvider<Theme> theme;

TEST(ProviderOverride, ReplacesAProviderInThatContainerOnly) {
    ProviderContainer plain;
    // The override is held by this container. plain reads the same global provider objects and
    // still gets the original base.
    ProviderContainer faked({apiBase.overrideWithValue("http://127.0.0.1:9")});
    EXPECT_EQ(faked.read(apiBase), "http://127.0.0.1:9");
    EXPECT_EQ(faked.read(endpoint), "http://127.0.0.1:9/v1");
    EXPECT_EQ(plain.read(endpoint), "https://api.example/v1");
}

TEST(ProviderOverride, ChildContainerSharesItsParentsProvidersExceptOverriddenOnes) {
    ProviderContainer parent;
    ProviderContainer child(parent, {apiBase.overrideWith([](Ref&) { return std::string("child"); })});

    EXPECT_EQ(child.read(apiBase), "child");
    EXPECT_EQ(parent.read(apiBase), "https://api.example");

    // The child has no theme override, so this creates and toggles the parent's instance, from
    // "light" to "dark".
    child.notifier(theme).toggle();
    EXPECT_EQ(parent.read(theme), "dark") << "theme is not overridden: one instance, held by the parent";
    EXPECT_EQ(&child.notifier(theme), &parent.notifier(theme));
}

TEST(ProviderOverride, NotifierCanBeReplacedByAFake) {
    ProviderContainer container({theme.overrideWith([] { return std::make_unique<FixedTheme>(); })});
    // With the real Theme this would store "dark"; "midnight" shows that both build() and toggle()
    // came from the fake.
    container.notifier(theme).toggle();
    EXPECT_EQ(container.read(theme), "midnight");
}

TEST(ProviderOverride, DisposingTheParentFirstDisposesTheChild) {
    auto parent = std::make_unique<ProviderContainer>();
    ProviderContainer child(*parent);
    child.read(theme);
    // The child is still in scope when its parent goes, so it has to survive as a disposed object
    // that refuses reads.
    parent.reset();
    EXPECT_TRUE(child.isDisposed());
    EXPECT_THROW(child.read(theme), std::logic_error);
}

}  // namespace
}  // namespace vd
