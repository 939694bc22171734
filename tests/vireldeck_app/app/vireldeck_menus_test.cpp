#include "vireldeck_app/app/vireldeck_menus.h"
#include "ui/menus/menu_bar_adapter.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QMenu>
#include <QMenuBar>

namespace vd {
namespace {

VireldeckMenuActions everyAction() {
    VireldeckMenuActions a;
    auto noop = [] {};
    a.about = a.settings = a.quit = a.newProject = a.open = a.save = a.saveAs = a.exportVideo = a.saveFrame = noop;
    a.savePreset = a.openPreset = a.undo = a.redo = a.website = a.contactSupport = a.aiConnection = noop;
    a.checkForUpdates = noop;
    a.openRecent = [](const QString&) {};
    a.setTheme = [](AppThemeId) {};
    return a;
}

// Label → enabled, over the whole converted bar (submenus included).
void collect(QMenu& menu, std::map<QString, bool>& out) {
    for (QAction* action : menu.actions()) {
        if (action->isSeparator()) continue;
        if (action->menu())
            collect(*action->menu(), out);
        else
            out[action->text()] = action->isEnabled();
    }
}

std::map<QString, bool> converted(const VireldeckMenuState& state) {
    QMenuBar bar;
    MenuBarAdapter([] { return false; }).convert(buildVireldeckMenus(everyAction(), state), bar);
    std::map<QString, bool> items;
    for (QAction* action : bar.actions()) collect(*action->menu(), items);
    return items;
}

TEST(VireldeckMenus, EmptyRecentsShowOneDisabledItem) {
    const auto items = converted({.canExport = true});
    ASSERT_TRUE(items.count("No recent projects"));
    EXPECT_FALSE(items.at("No recent projects"));
}

TEST(VireldeckMenus, RecentItemsAreTitledWithoutTheExtension) {
    VireldeckMenuState state;
    state.recents = {"/p/Launch.vireldeck", "/p/Promo.VIRELDECK"};
    const auto items = converted(state);
    EXPECT_TRUE(items.at("Launch"));
    EXPECT_TRUE(items.at("Promo"));
    EXPECT_EQ(items.count("No recent projects"), 0u);
}

TEST(VireldeckMenus, RunningExportDisablesFileAndEditCommandsOnly) {
    VireldeckMenuState state{.busy = true, .canExport = true, .canRedo = true, .canUndo = true};
    state.recents = {"/p/Launch.vireldeck"};
    const auto items = converted(state);
    for (const char* off : {"New", "Open…", "Launch", "Save", "Save As…", "Export Video…", "Save Frame…",
                            "Save Preset…", "Open Preset…", "Start AI Connection…", "Undo", "Redo"})
        EXPECT_FALSE(items.at(off)) << off;
    for (const char* on : {"About Vireldeck", "Check for Updates…", "Settings…", "Quit Vireldeck", "Vireldeck Website",
                           "Contact Support…", "   Dark"})
        EXPECT_TRUE(items.at(on)) << on;
}

TEST(VireldeckMenus, ExportNeedsALiveViewportAndUndoFollowsHistory) {
    const auto items = converted({.canRedo = false, .canUndo = true});
    EXPECT_FALSE(items.at("Export Video…"));
    EXPECT_FALSE(items.at("Save Frame…"));
    EXPECT_TRUE(items.at("Save"));
    EXPECT_TRUE(items.at("Undo"));
    EXPECT_FALSE(items.at("Redo"));
}

TEST(VireldeckMenus, ThemeItemsLineUpBehindTheCheckColumn) {
    QMenuBar bar;
    VireldeckMenuState state;
    state.theme = AppThemeId::sepia;
    MenuBarAdapter([] { return false; }).convert(buildVireldeckMenus(everyAction(), state), bar);
    QMenu* view = bar.actions().at(3)->menu();
    ASSERT_EQ(view->title(), "View");
    QMenu* theme = view->actions().at(0)->menu();
    EXPECT_EQ(theme->title(), "Theme");  // the View menu has no checkable items of its own
    QStringList labels;
    for (QAction* action : theme->actions()) labels << action->text();
    EXPECT_EQ(labels, QStringList({"   Dark", "   Midnight", "   Espresso", "   Classic Dark", "   Carbon", "   Indigo",
                                   "   Pale Slate", "✓ Sepia", "   Light"}));
    EXPECT_FALSE(theme->actions().at(7)->isEnabled());
}

TEST(VireldeckMenus, ShortcutsComeFromTheCommandTable) {
    QMenuBar bar;
    MenuBarAdapter([] { return false; }).convert(buildVireldeckMenus(everyAction(), {.canExport = true}), bar);
    QMenu* file = bar.actions().at(1)->menu();
    std::map<QString, QKeySequence> shortcuts;
    for (QAction* action : file->actions()) shortcuts[action->text()] = action->shortcut();
    EXPECT_EQ(shortcuts["New"], QKeySequence("Ctrl+N"));
    EXPECT_EQ(shortcuts["Save As…"], QKeySequence("Ctrl+Shift+S"));
    EXPECT_EQ(shortcuts["Export Video…"], QKeySequence("Ctrl+Alt+Shift+W"));
}

}  // namespace
}  // namespace vd
