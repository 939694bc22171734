/*
 * Turns a set of callbacks and a state snapshot into the complete list of menus and keeps nothing
 * between calls. Availability is expressed through the callback alone: an item with an empty
 * onSelected shows disabled. item() makes a single entry, unlessBusy() withholds its callback
 * during an export, and buildVireldeckMenus() combines them. Entries do not update themselves, so
 * the caller builds the list again when the state changes.
 */
#include "vireldeck_app/app/vireldeck_menus.h"

#include "core/l10n/localized.h"
#include "core/shortcuts/command_shortcut.h"
#include "core/theme/app_theme_option.h"

#include <QFileInfo>

namespace vd {

namespace {

// The shortcut is set whenever a command is given, even if the action is empty, so a disabled item
// still shows its keys.
AppMenuItem item(const QString& label, std::function<void()> action, std::optional<TessarynCommand> command = {}) {
    AppMenuItem result;
    result.label = label;
    if (command) result.shortcut = commandShortcut(*command).keySequence();
    result.onSelected = std::move(action);
    return result;
}

// No action while busy, so the item shows disabled.
std::function<void()> unlessBusy(bool busy, std::function<void()> action) {
    // An action that is already empty stays empty, so a command without a hook is disabled whether
    // busy or not.
    return busy ? nullptr : std::move(action);
}

}  // namespace

// Only the last extension is removed, in any letter case: Intro.v2.vireldeck becomes Intro.v2.
// sizeof counts the literal's closing zero, so 11 - 1 gives the 10 characters to chop.
QString vireldeckProjectTitleFor(const QString& filePath) {
    if (filePath.isEmpty()) return localized(QStringLiteral("Untitled"));
    QString name = QFileInfo(filePath).fileName();
    if (name.endsWith(QStringLiteral(".vireldeck"), Qt::CaseInsensitive)) name.chop(int(sizeof(".vireldeck")) - 1);
    return name;
}

std::vector<AppMenu> buildVireldeckMenus(const VireldeckMenuActions& a, const VireldeckMenuState& s) {
    const bool busy = s.busy;
    std::vector<AppMenu> menus;

    // These items do not depend on busy, so settings and quitting stay available during an export.
    menus.push_back(
        AppMenu{QStringLiteral("Vireldeck"),
                {AppMenuGroup{{item(localized(QStringLiteral("About Vireldeck")), a.about)}},
                 AppMenuGroup{{item(localized(QStringLiteral("Check for Updates…")), a.checkForUpdates)}},
                 AppMenuGroup{{item(localized(QStringLiteral("Settings…")), a.settings, TessarynCommand::settings)}},
                 AppMenuGroup{{item(localized(QStringLiteral("Quit Vireldeck")), a.quit, TessarynCommand::quit)}}}});

    AppMenu recent{localized(QStringLiteral("Open Recent")), {}};
    // An empty list still gets one entry, without a callback, so the submenu is not blank.
    if (s.recents.empty()) {
        recent.entries.push_back(AppMenuItem{localized(QStringLiteral("No recent projects")), {}, {}, {}});
    } else {
        AppMenuGroup paths;
        for (const QString& path : s.recents) {
            // The callback and the path are copied into the closure, because the action set passed
            // in may be gone by the time the item is chosen.
            auto open = a.openRecent;
            paths.entries.push_back(item(vireldeckProjectTitleFor(path),
                                         unlessBusy(busy, open ? std::function<void()>([open, path] { open(path); })
                                                               : std::function<void()>())));
        }
        recent.entries.push_back(std::move(paths));
    }
    // Exporting needs both: something to export and no export already running.
    const bool exportable = s.canExport && !busy;
    menus.push_back(AppMenu{
        localized(QStringLiteral("File")),
        {AppMenuGroup{
             {item(localized(QStringLiteral("New")), unlessBusy(busy, a.newProject), TessarynCommand::newProject),
              item(localized(QStringLiteral("Open…")), unlessBusy(busy, a.open), TessarynCommand::openProject),
              std::move(recent)}},
         AppMenuGroup{
             {item(localized(QStringLiteral("Save")), unlessBusy(busy, a.save), TessarynCommand::save),
              item(localized(QStringLiteral("Save As…")), unlessBusy(busy, a.saveAs), TessarynCommand::saveAs)}},
         AppMenuGroup{{item(localized(QStringLiteral("Export Video…")), exportable ? a.exportVideo : nullptr,
                            TessarynCommand::exportImage),
                       item(localized(QStringLiteral("Save Frame…")), exportable ? a.saveFrame : nullptr)}},
         AppMenuGroup{{item(localized(QStringLiteral("Save Preset…")), unlessBusy(busy, a.savePreset)),
                       item(localized(QStringLiteral("Open Preset…")), unlessBusy(busy, a.openPreset))}},
         AppMenuGroup{{item(s.mcpRunning ? localized(QStringLiteral("AI Connection…"))
                                         : localized(QStringLiteral("Start AI Connection…")),
                            unlessBusy(busy, a.aiConnection))}}}});

    // Each item needs its own step in the history and no running export; otherwise it gets no
    // callback and shows disabled.
    menus.push_back(AppMenu{
        localized(QStringLiteral("Edit")),
        {AppMenuGroup{
            {item(localized(QStringLiteral("Undo")), s.canUndo && !busy ? a.undo : nullptr, TessarynCommand::undo),
             item(localized(QStringLiteral("Redo")), s.canRedo && !busy ? a.redo : nullptr, TessarynCommand::redo)}}}});

    AppMenuGroup themes;
    for (const auto& option : appThemeOptions()) {
        AppMenuItem themeItem;
        // The length is passed along, so the label does not have to end in a zero byte.
        themeItem.label = QString::fromUtf8(option.label.data(), qsizetype(option.label.size()));
        themeItem.checked = option.id == s.theme;
        // The current theme is checked but has no callback, so choosing it again does not start
        // another theme change. The others capture a copy of their id, not the loop variable.
        if (option.id != s.theme && a.setTheme) {
            auto set = a.setTheme;
            const AppThemeId id = option.id;
            themeItem.onSelected = [set, id] { set(id); };
        }
        themes.entries.push_back(std::move(themeItem));
    }
    menus.push_back(
        AppMenu{localized(QStringLiteral("View")), {AppMenu{localized(QStringLiteral("Theme")), {std::move(themes)}}}});

    // Like the first menu, this one ignores busy.
    menus.push_back(AppMenu{localized(QStringLiteral("Help")),
                            {AppMenuGroup{{item(localized(QStringLiteral("Vireldeck Website")), a.website),
                                           item(localized(QStringLiteral("Contact Support…")), a.contactSupport)}}}});
    return menus;
}

}  // namespace vd
