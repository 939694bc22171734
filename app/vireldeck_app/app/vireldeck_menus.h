// The application's five menus for the current state of the root screen.
#pragma once

#include "core/theme/app_theme_id.h"
#include "ui/menus/app_menu_model.h"

#include <QString>

#include <functional>
#include <vector>

namespace vd {

// One callback per menu command, supplied by the root screen.
struct VireldeckMenuActions {
    std::function<void()> about;
    std::function<void()> settings;
    std::function<void()> quit;
    std::function<void()> newProject;
    std::function<void()> open;
    std::function<void(const QString& path)> openRecent;
    std::function<void()> save;
    std::function<void()> saveAs;
    std::function<void()> exportVideo;
    std::function<void()> saveFrame;
    std::function<void()> savePreset;
    std::function<void()> openPreset;
    std::function<void()> undo;
    std::function<void()> redo;
    std::function<void(AppThemeId)> setTheme;
    std::function<void()> website;
    std::function<void()> contactSupport;
    std::function<void()> aiConnection;
    std::function<void()> checkForUpdates;
};

struct VireldeckMenuState {
    bool mcpRunning = false;
    bool busy = false;  // a Showcase export runs
    bool canExport = false;
    bool canRedo = false;
    bool canUndo = false;
    std::vector<QString> recents;
    AppThemeId theme = AppThemeId::classicDark;

    bool operator==(const VireldeckMenuState&) const = default;
};

// The file name without ".vireldeck", or "Untitled" without a path.
QString vireldeckProjectTitleFor(const QString& filePath);

// Vireldeck, File, Edit, View, Help. A running export disables the File and Edit commands only.
std::vector<AppMenu> buildVireldeckMenus(const VireldeckMenuActions& actions, const VireldeckMenuState& state);

}  // namespace vd
