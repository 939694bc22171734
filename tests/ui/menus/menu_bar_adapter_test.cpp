/*
 * Converts small AppMenu trees into a QMenuBar and reads back the native actions: their text,
 * separators, enabled state and submenus. The predicate given to the adapter is asked when an item
 * is triggered, not while converting, so a test can change its answer afterwards.
 */
#include "ui/menus/menu_bar_adapter.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QMenu>
#include <QMenuBar>

namespace vd {
namespace {

// The default run is an empty lambda, not an empty std::function, so the item counts as having an
// action and stays enabled.
AppMenuItem item(
    const char* label, std::optional<bool> checked = std::nullopt, std::function<void()> run = [] {}) {
    return AppMenuItem{label, std::nullopt, std::move(run), checked};
}

QStringList texts(QMenu& menu) {
    QStringList out;
    for (QAction* action : menu.actions()) out << (action->isSeparator() ? QString("---") : action->text());
    return out;
}

TEST(MenuBarAdapter, LabelsLineUpOnlyInMenusWithCheckableItems) {
    struct Case {
        std::optional<bool> checked;
        bool indent;
        const char* label;
    };
    // An item with a checked state gets its mark or three spaces whatever indent says; indent
    // matters only for an item without one.
    for (const Case& c : {Case{true, false, "✓ A"}, Case{false, false, "   A"}, Case{std::nullopt, true, "   A"},
                          Case{std::nullopt, false, "A"}})
        EXPECT_EQ(MenuBarAdapter::label(item("A", c.checked), c.indent), c.label);
}

TEST(MenuBarAdapter, EmptySectionsLeaveNoSeparatorsAndSubmenusDoNotCountAsCheckable) {
    // The first group is empty and the third holds only an empty group, so a single separator
    // remains. "One" is not indented, although the submenu contains a checked item.
    const AppMenu menu{"M",
                       {AppMenuGroup{}, AppMenuGroup{{item("One")}}, AppMenuGroup{{AppMenuGroup{}}},
                        AppMenuGroup{{item("Two"), AppMenu{"Sub", {AppMenuGroup{{item("Checked", true)}}}}}}}};
    QMenuBar bar;
    MenuBarAdapter([] { return false; }).convert({menu}, bar);
    QMenu* native = bar.actions().at(0)->menu();
    EXPECT_EQ(texts(*native), QStringList({"One", "---", "Two", "Sub"}));
    EXPECT_EQ(native->title(), "M");
    EXPECT_EQ(texts(*native->actions().at(3)->menu()), QStringList({"✓ Checked"}));
}

TEST(MenuBarAdapter, ItemsWithoutActionAreDisabledAndModalDialogsBlockTheRest) {
    bool modal = false;
    int runs = 0;
    QMenuBar bar;
    // The adapter is a temporary that ends with this statement, yet the actions still consult the
    // predicate: the first trigger raises runs to 1, the second is blocked.
    MenuBarAdapter([&] {
        return modal;
    }).convert({AppMenu{"M", {item("Go", std::nullopt, [&] { ++runs; }), AppMenuItem{"Off", {}, {}, {}}}}}, bar);
    QMenu* native = bar.actions().at(0)->menu();
    EXPECT_FALSE(native->actions().at(1)->isEnabled());
    native->actions().at(0)->trigger();
    modal = true;
    native->actions().at(0)->trigger();
    EXPECT_EQ(runs, 1);
}

TEST(MenuBarAdapter, ConvertingAgainReplacesTheMenus) {
    QMenuBar bar;
    MenuBarAdapter adapter([] { return false; });
    adapter.convert({AppMenu{"A", {item("x")}}, AppMenu{"B", {item("y")}}}, bar);
    adapter.convert({AppMenu{"C", {item("z")}}}, bar);
    ASSERT_EQ(bar.actions().size(), 1);
    EXPECT_EQ(bar.actions().at(0)->text(), "C");
}

}  // namespace
}  // namespace vd
