// The undo and redo tools tell an agent which keys do the same in the window: the shortcuts the
// running system's Edit menu shows, not another system's names.
#include "services/mcp/tools/mcp_vireldeck_tools.h"
#include "ui/menus/menu_bar_adapter.h"
#include "vireldeck_app/app/vireldeck_menus.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QMenu>
#include <QMenuBar>

namespace vd {
namespace {

// The shortcut text the menu bar shows beside the item labelled `label`.
QString shownShortcut(QMenuBar& bar, const QString& label) {
    for (QAction* top : bar.actions())
        for (QAction* action : top->menu()->actions())
            if (action->text() == label) return action->shortcut().toString(QKeySequence::NativeText);
    return {};
}

std::string descriptionOf(const std::vector<McpTool>& tools, const std::string& name) {
    for (const McpTool& tool : tools)
        if (tool.name == name) return tool.description;
    return {};
}

TEST(McpStepToolTexts, NameTheShortcutsTheEditMenuShows) {
    VireldeckMenuActions actions;
    actions.undo = actions.redo = [] {};
    QMenuBar bar;
    MenuBarAdapter([] { return false; })
        .convert(buildVireldeckMenus(actions, {.canRedo = true, .canUndo = true}), bar);
    const std::vector<McpTool> tools = mcpProjectTools({});
    for (const auto& [tool, label] : {std::pair{"undo", "Undo"}, std::pair{"redo", "Redo"}}) {
        SCOPED_TRACE(tool);
        const QString shown = shownShortcut(bar, QString::fromUtf8(label));
        ASSERT_FALSE(shown.isEmpty()) << "the Edit menu shows a shortcut";
        const std::string description = descriptionOf(tools, tool);
        EXPECT_NE(description.find("as " + shown.toStdString() + " does"), std::string::npos) << description;
#ifndef Q_OS_MACOS
        EXPECT_EQ(description.find("Cmd"), std::string::npos) << description;
#endif
    }
}

}  // namespace
}  // namespace vd
