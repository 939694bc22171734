// The window as a user meets it, in every theme the View menu offers, each reached by switching
// to it while the program runs (from the View menu, or from the Settings dialog's own Theme
// dropdown, whose dialog must follow the switch while it stays open): every inspector tab top to bottom, the timeline, the pickers, every
// menu, every dialog, every file dialog's fallback and a tooltip of each kind. Each text is judged
// by WCAG 2.1 contrast over the colours drawn beneath it, cut texts are found at the window's
// default size, and the toolkit's own tooltip and file dialog must not show undressed. With
// VD_KEEP_RENDER set, a gallery of what it saw in Dark and Pale Slate. It prints, for each theme,
// the lowest contrast each kind of text and glyph reached.
#include "support/keep_for_look.h"
#include "vireldeck_app/end_to_end/look_sweep/contrast_fixture.h"
#include "vireldeck_app/end_to_end/look_sweep/drawn_text_fixture.h"
#include "vireldeck_app/end_to_end/look_sweep/elision_watch_fixture.h"
#include "vireldeck_app/end_to_end/look_sweep/program_in_process_fixture.h"
#include "vireldeck_app/end_to_end/look_sweep/theme_pairs_fixture.h"

#include "ui/widgets/property/tessaryn_dropdown.h"

#include <QAbstractScrollArea>
#include <QApplication>
#include <QFileDialog>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <iostream>
#include <map>
#include <set>

namespace {

using namespace vd::test;

constexpr int kStepCapMs = 60000;
const QStringList kGalleryThemes{QStringLiteral("Dark"), QStringLiteral("Pale Slate")};

// A menu item's label without the check column the menus draw in front of it.
QString plainLabel(const QAction* action) {
    QString text = action->text();
    if (text.startsWith(QStringLiteral("✓ "))) text.remove(0, 2);
    return text.trimmed();
}

// The last few steps of a text's widget path: enough to find the widget.
QString shortPath(const DrawnText& text) {
    const QStringList parts = text.widgetPath.split(QStringLiteral(" > "));
    return QStringLiteral("… > ") + parts.mid(std::max<qsizetype>(0, parts.size() - 4)).join(QStringLiteral(" > "));
}

class LookSweep : public ::testing::Test {
  protected:
    void SetUp() override {
        if (const std::optional<QString> why = ProgramInProcess::cannotStart()) GTEST_SKIP() << why->toStdString();
        program.start();
        ASSERT_TRUE(waitUntil([&] { return program.find(QStringLiteral("showcase-viewport")) != nullptr; },
                              kStepCapMs * 3));
        ASSERT_TRUE(QTest::qWaitForWindowExposed(program.window()));
        settle();
    }

    QMenuBar* menuBar() const { return program.window()->findChild<QMenuBar*>(); }

    // The menu item at `path` (menu titles, then the item's label), found afresh: the bar is built
    // again whenever the theme or the project changes.
    QAction* menuItem(const QStringList& path) const {
        QList<QAction*> actions = menuBar()->actions();
        QAction* found = nullptr;
        for (const QString& label : path) {
            found = nullptr;
            for (QAction* action : actions)
                if (plainLabel(action) == label) found = action;
            if (!found) return nullptr;
            if (found->menu()) actions = found->menu()->actions();
        }
        return found;
    }

    QStringList themeNames() const {
        QStringList names;
        if (QAction* theme = menuItem({QStringLiteral("View"), QStringLiteral("Theme")}))
            for (QAction* action : theme->menu()->actions()) names << plainLabel(action);
        return names;
    }

    // Lets layout, animations and deferred rebuilds finish: the window draws the same twice.
    void settle() {
        QImage before;
        waitUntil(
            [&] {
                QTest::qWait(250);
                const QImage now = program.window()->grab().toImage();
                const bool same = now == before;
                before = now;
                return same;
            },
            8000);
    }

    // Judges everything `widget` (a window, a menu or a dialog) shows now as `state`.
    void judge(QWidget& widget, const QString& state) {
        takeElisions();
        const WindowLook look = lookOf(widget);
        const std::vector<Elision> cuts = takeElisions();
        if (kGalleryThemes.contains(theme))
            keepForLook(QGuiApplication::primaryScreen()->grabWindow(0).toImage(),
                        QStringLiteral("look_%1_%2").arg(QString(theme).replace(' ', '_'), state));
        // Under an open dialog or panel the window is dimmed or covered: the panel is what is read.
        std::vector<QWidget*> dialogs = shownOfKind("vd::TessarynDialogShell");
        for (QWidget* panel : shownOfKind("vd::FloatingPanelShell")) dialogs.push_back(panel);
        const auto inDialog = [&](const DrawnText& text) {
            return std::any_of(dialogs.begin(), dialogs.end(),
                               [&](QWidget* dialog) { return text.widget && dialog->isAncestorOf(text.widget); });
        };
        for (const DrawnText& text : look.texts) {
            if (!dialogs.empty() && &widget == program.window() && !inDialog(text)) continue;
            const std::optional<TextContrast> c = contrastOf(text, look.pixels);
            if (!c || c->hidden || !text.flatInk || !text.enabled) continue;
            const std::optional<ThemePairMatch> pair = themePairOf(theme, text, *c);
            record(text, *c, state, pair);
            if (c->ratio >= c->required || pair) continue;
            failures.insert(QStringLiteral("%1 / %2: \"%3\" %4 over %5 is %6:1 (needs %7:1) in %8")
                                .arg(theme, state, text.text, tokenOf(theme, text.ink), tokenOf(theme, c->background),
                                     QString::number(c->ratio, 'f', 2), QString::number(c->required), shortPath(text)));
        }
        // Cut texts are judged at the window's default size in English, once: the themes lay the
        // window out alike.
        if (theme != themesSeen.front()) return;
        for (const DrawnText& text : look.texts)
            for (const Elision& cut : cuts)
                if (cut.shown == text.text && !isFolderPathOfFileDialog(text))
                    failures.insert(QStringLiteral("%1: \"%2\" cut to \"%3\" in %4")
                                        .arg(state, cut.full, cut.shown, shortPath(text)));
    }

    // The fallback file dialog shows the folder it is in as a path cut in its middle, its whole
    // path in the list below it: how long that is depends on where the program was started.
    static bool isFolderPathOfFileDialog(const DrawnText& text) {
        if (!text.widget || text.widget->objectName() != QLatin1String("lookInCombo")) return false;
        for (const QWidget* up = text.widget->parentWidget(); up; up = up->parentWidget())
            if (up->inherits("QFileDialog")) return true;
        return false;
    }

    void judgeWindow(const QString& state) {
        settle();
        judge(*program.window(), state);
    }

    void switchTheme(const QString& name) {
        QAction* item = menuItem({QStringLiteral("View"), QStringLiteral("Theme"), name});
        ASSERT_TRUE(item) << name.toStdString();
        if (!item->isEnabled()) return;  // already current: the menu disables it
        item->trigger();
        theme = name;
        themesSeen << name;
        settle();
    }

    // Switches with the Settings dialog's Theme dropdown and judges the dialog still open: every
    // text in it must wear the new theme without the dialog being opened again.
    void switchThemeInSettings(const QString& name) {
        QAction* item = menuItem({QStringLiteral("Vireldeck"), QStringLiteral("Settings…")});
        ASSERT_TRUE(item);
        item->trigger();
        ASSERT_TRUE(waitUntil([&] { return !shownOfKind("vd::TessarynDialogShell").empty(); }, kStepCapMs));
        settle();
        QWidget* dialog = shownOfKind("vd::TessarynDialogShell").front();
        std::vector<QWidget*> dropdowns = shownOfKind("vd::TessarynDropdown");
        std::erase_if(dropdowns, [&](QWidget* d) { return !dialog->isAncestorOf(d); });
        ASSERT_FALSE(dropdowns.empty());
        // The Theme row comes first.
        auto* dropdown = static_cast<vd::TessarynDropdown*>(*std::min_element(
            dropdowns.begin(), dropdowns.end(), [](QWidget* a, QWidget* b) {
                return a->mapToGlobal(QPoint()).y() < b->mapToGlobal(QPoint()).y();
            }));
        const std::vector<vd::TessarynMenuEntry> entries = dropdown->menuEntries();
        const auto chosen = std::find_if(entries.begin(), entries.end(), [&](const vd::TessarynMenuEntry& entry) {
            const auto* option = std::get_if<vd::TessarynMenuItem>(&entry);
            return option && option->label == name;
        });
        ASSERT_NE(chosen, entries.end()) << name.toStdString();
        vd::TessarynMenuController* menu = dropdown->openMenu();
        ASSERT_TRUE(menu && !menu->levels().empty() && menu->levels().front());
        menu->levels().front()->tapRow(static_cast<std::size_t>(chosen - entries.begin()));
        theme = name;
        themesSeen << name;
        judgeWindow(QStringLiteral("dialog_settings_switched"));
        closeDialogs();
    }

    QWidget* widget(const QString& objectName) {
        QWidget* found = nullptr;
        waitUntil([&] { return (found = program.find(objectName)) != nullptr; }, kStepCapMs);
        return found;
    }

    void click(QWidget* target) {
        ASSERT_TRUE(target);
        QTest::mouseClick(target, Qt::LeftButton, {}, target->rect().center());
        settle();
    }

    // Each inspector tab, scrolled a page at a time from its top to its end.
    void walkInspector() {
        for (const QString tab : {"style", "device", "camera", "scene", "video"}) {
            ASSERT_NO_FATAL_FAILURE(click(widget("showcase-inspector-tab-" + tab)));
            auto* scroll = qobject_cast<QAbstractScrollArea*>(widget("showcase-inspector-scroll-" + tab));
            ASSERT_TRUE(scroll) << tab.toStdString();
            QScrollBar* bar = scroll->verticalScrollBar();
            for (int page = 0, value = 0;; ++page, value += bar->pageStep()) {
                bar->setValue(value);
                judgeWindow(QStringLiteral("inspector_%1_%2").arg(tab).arg(page));
                if (bar->value() >= bar->maximum()) break;
            }
            bar->setValue(0);
        }
    }

    // Picks the device labelled `label` in the Device tab's Model dropdown.
    void chooseDevice(const QString& label) {
        ASSERT_NO_FATAL_FAILURE(click(widget("showcase-inspector-tab-device")));
        auto* dropdown = qobject_cast<vd::TessarynDropdown*>(widget("showcase-device-model"));
        ASSERT_TRUE(dropdown);
        const std::vector<vd::TessarynMenuEntry> entries = dropdown->menuEntries();
        const auto chosen = std::find_if(entries.begin(), entries.end(), [&](const vd::TessarynMenuEntry& entry) {
            const auto* option = std::get_if<vd::TessarynMenuItem>(&entry);
            return option && option->label == label;
        });
        ASSERT_NE(chosen, entries.end()) << label.toStdString();
        vd::TessarynMenuController* menu = dropdown->openMenu();
        ASSERT_TRUE(menu && !menu->levels().empty() && menu->levels().front());
        menu->levels().front()->tapRow(static_cast<std::size_t>(chosen - entries.begin()));
        settle();
    }

    // The laptop's Device tab holds the rows only a laptop has (the keyboard backlight and its
    // unit); a new project, its change not saved, leaves the phone for the next steps.
    void walkLaptopDeviceTab() {
        ASSERT_NO_FATAL_FAILURE(chooseDevice(QStringLiteral("Laptop")));
        ASSERT_TRUE(widget("showcase-keyboard-backlight"));
        judgeWindow(QStringLiteral("inspector_device_laptop"));
        ASSERT_NO_FATAL_FAILURE(discardByNew(false));
    }

    // Each menu of the bar and the Theme submenu, open.
    void walkMenus() {
        for (QAction* top : menuBar()->actions()) {
            const QString title = plainLabel(top);
            QMenu* menu = top->menu();
            menuBar()->setActiveAction(top);
            ASSERT_TRUE(waitUntil([&] { return menu->isVisible(); }, kStepCapMs)) << title.toStdString();
            QTest::qWait(200);
            judge(*menu, QStringLiteral("menu_") + title);
            for (QAction* item : menu->actions())
                if (item->menu()) {
                    menu->setActiveAction(item);
                    item->menu()->popup(menu->actionGeometry(item).topRight() + menu->pos());
                    ASSERT_TRUE(waitUntil([&] { return item->menu()->isVisible(); }, kStepCapMs));
                    QTest::qWait(200);
                    judge(*item->menu(), QStringLiteral("menu_%1_%2").arg(title, plainLabel(item)));
                    item->menu()->hide();
                }
            menu->hide();
            QTest::qWait(100);
        }
        settle();
    }

    // The visible widgets of the window that are of `kind`.
    std::vector<QWidget*> shownOfKind(const char* kind) const {
        std::vector<QWidget*> shown;
        for (QWidget* w : program.window()->findChildren<QWidget*>())
            if (w->isVisible() && w->inherits(kind)) shown.push_back(w);
        return shown;
    }

    // An overlay dialog opened by a menu item, judged, then closed by its close button.
    void walkDialog(const QStringList& path, const QString& state) {
        QAction* item = menuItem(path);
        ASSERT_TRUE(item) << path.join('>').toStdString();
        item->trigger();
        ASSERT_TRUE(waitUntil([&] { return !shownOfKind("vd::TessarynDialogShell").empty(); }, kStepCapMs))
            << state.toStdString();
        judgeWindow(state);
        closeDialogs();
    }

    void closeDialogs() {
        for (QWidget* close : shownOfKind("vd::TessarynDialogCloseButton")) click(close);
        ASSERT_TRUE(waitUntil([&] { return shownOfKind("vd::TessarynDialogShell").empty(); }, kStepCapMs));
        settle();
    }

    // A file dialog opened by `open`, judged while it shows and cancelled: the toolkit's own
    // dialog must wear the theme, and the 3D view behind it keep its picture.
    void walkFileDialog(const std::function<void()>& open, const QString& state) {
        QWidget* viewport = program.find(QStringLiteral("showcase-viewport"));
        ASSERT_TRUE(viewport);
        const QImage before = viewport->grab().toImage();
        bool judged = false;
        QTimer watch;
        watch.setInterval(100);
        QObject::connect(&watch, &QTimer::timeout, [&] {
            for (QWidget* top : QApplication::topLevelWidgets()) {
                auto* dialog = qobject_cast<QFileDialog*>(top);
                if (!dialog || !dialog->isVisible() || judged) continue;
                judged = true;
                QTest::qWaitForWindowExposed(dialog);
                // The name field opens selected; its text is judged as it reads once the user types.
                for (QLineEdit* field : dialog->findChildren<QLineEdit*>()) field->deselect();
                QTest::qWait(300);
                const QColor window = dialog->palette().color(QPalette::Window);
                const QColor expected = program.window()->findChild<QWidget*>(QStringLiteral("vireldeck-home"))
                                            ->palette()
                                            .color(QPalette::Window);
                if (window != expected)
                    failures.insert(QStringLiteral("%1 / %2: the file dialog wears the toolkit's %3, not the theme's %4")
                                        .arg(theme, state, window.name(), expected.name()));
                judge(*dialog, state);
                const QImage behind = viewport->grab().toImage();
                if (behind.size() == before.size() && vd::test::contrastRatio(QColor(before.pixel(before.width() / 2,
                                                                                                    before.height() / 2)),
                                                                               QColor(behind.pixel(behind.width() / 2,
                                                                                                   behind.height() / 2))) > 1.5)
                    failures.insert(QStringLiteral("%1 / %2: the 3D view changed behind the file dialog").arg(theme, state));
                dialog->reject();
            }
        });
        watch.start();
        open();
        EXPECT_TRUE(waitUntil([&] { return judged; }, kStepCapMs)) << state.toStdString() << ": no file dialog showed";
        watch.stop();
        settle();
    }

    // The pickers the inspector opens: the backdrop library's "more" tile and the environments.
    void walkPickers() {
        ASSERT_NO_FATAL_FAILURE(click(widget("showcase-inspector-tab-style")));
        QWidget* card = widget("showcase-card-backdrop");
        ASSERT_TRUE(card);
        QWidget* grid = nullptr;
        for (QWidget* w : card->findChildren<QWidget*>())
            if (w->isVisible() && w->inherits("vd::ShowcaseLibraryGrid")) grid = w;
        ASSERT_TRUE(grid);
        QWidget* more = nullptr;
        for (QWidget* tile : grid->findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly))
            if (tile->isVisible() && (!more || tile->x() + tile->y() * 10000 > more->x() + more->y() * 10000))
                more = tile;
        qobject_cast<QScrollArea*>(widget("showcase-inspector-scroll-style"))->ensureWidgetVisible(more);
        ASSERT_NO_FATAL_FAILURE(click(more));
        judgeWindow(QStringLiteral("picker_backdrop"));
        QTest::keyClick(QApplication::focusWidget() ? QApplication::focusWidget() : program.window(), Qt::Key_Escape);
        settle();
        ASSERT_NO_FATAL_FAILURE(click(widget("showcase-inspector-tab-scene")));
        ASSERT_NO_FATAL_FAILURE(click(widget("showcase-environment-browse")));
        judgeWindow(QStringLiteral("picker_environment"));
        ASSERT_NO_FATAL_FAILURE(closeDialogs());
    }

    // An edit makes the project unsaved: the title's tooltip says so, and New asks about it;
    // "Don't Save" leaves a new, saved project for the next steps.
    void walkUnsaved() {
        ASSERT_NO_FATAL_FAILURE(click(widget("showcase-inspector-tab-style")));
        QWidget* row = widget("showcase-screen-grid-side");
        ASSERT_TRUE(row);
        for (QWidget* w : row->findChildren<QWidget*>())
            if (w->inherits("vd::TessarynSegmentedControl"))
                QTest::mouseClick(w, Qt::LeftButton, {}, QPoint(w->width() * 3 / 4, w->height() / 2));
        settle();
        ASSERT_NO_FATAL_FAILURE(walkTooltip(widget("vireldeck-project-title"), QStringLiteral("tooltip_unsaved")));
        ASSERT_NO_FATAL_FAILURE(discardByNew(true));
    }

    // File > New, answered "Don't Save" (the prompt judged first when `judged`).
    void discardByNew(bool judged) {
        QAction* item = menuItem({"File", "New"});
        ASSERT_TRUE(item);
        item->trigger();
        ASSERT_TRUE(waitUntil([&] { return !shownOfKind("vd::TessarynDialogShell").empty(); }, kStepCapMs));
        if (judged) judgeWindow(QStringLiteral("dialog_unsaved_changes"));
        const std::vector<QWidget*> prompts = shownOfKind("vd::TessarynDialogShell");
        ASSERT_EQ(prompts.size(), 1u);
        std::vector<QWidget*> buttons = shownOfKind("vd::TessarynPressable");
        std::erase_if(buttons, [&](QWidget* b) { return !prompts.front()->isAncestorOf(b); });
        const auto lowestThenLeftmost = [](QWidget* a, QWidget* b) {
            const QPoint pa = a->mapToGlobal(QPoint()), pb = b->mapToGlobal(QPoint());
            return pa.y() != pb.y() ? pa.y() > pb.y() : pa.x() < pb.x();
        };
        ASSERT_FALSE(buttons.empty());
        std::sort(buttons.begin(), buttons.end(), lowestThenLeftmost);
        ASSERT_NO_FATAL_FAILURE(click(buttons.front()));  // Don't Save
        ASSERT_TRUE(waitUntil([&] { return shownOfKind("vd::TessarynDialogShell").empty(); }, kStepCapMs));
        settle();
    }

    void walkFileDialogs() {
        for (const QStringList& path : {QStringList{"File", "Open…"}, QStringList{"File", "Save As…"},
                                        QStringList{"File", "Export Video…"}, QStringList{"File", "Save Frame…"},
                                        QStringList{"File", "Save Preset…"}, QStringList{"File", "Open Preset…"}}) {
            QAction* item = menuItem(path);
            ASSERT_TRUE(item && item->isEnabled()) << path.join('>').toStdString();
            walkFileDialog([item] { item->trigger(); },
                           QStringLiteral("file_dialog_") + QString(path.last()).remove(QStringLiteral("…")).replace(' ', '_'));
        }
    }

    // The pointer rests on `target` until a tooltip shows; the toolkit's own box must never show.
    void walkTooltip(QWidget* target, const QString& state) {
        ASSERT_TRUE(target) << state.toStdString();
        QCursor::setPos(target->mapToGlobal(target->rect().center()));
        const bool shown = waitUntil(
            [&] {
                for (QWidget* w : QApplication::allWidgets()) {
                    const QString kind = QString::fromLatin1(w->metaObject()->className());
                    if (!w->isVisible()) continue;
                    if (kind == QLatin1String("QTipLabel")) {
                        failures.insert(QStringLiteral("%1 / %2: the toolkit's own tooltip showed").arg(theme, state));
                        return true;
                    }
                    if (kind == QLatin1String("vd::ToolkitTooltipBubble") || kind == QLatin1String("vd::TooltipBubble"))
                        return true;
                }
                return false;
            },
            5000);
        EXPECT_TRUE(shown) << state.toStdString() << ": no tooltip showed";
        judgeWindow(state);
        QCursor::setPos(program.window()->mapToGlobal(QPoint(program.window()->width() / 2, 60)));
        settle();
    }

    // The lowest contrast one kind of text or glyph reached in one theme, and where.
    struct ContrastRow {
        double ratio = 21;
        double required = 4.5;
        QString where;
    };

    // What a text counts under in the contrast rows: the kinds the window has been seen to get
    // wrong by name, each pair the theme keeps, then every other text and every other glyph.
    static QString rowOf(const DrawnText& text, const TextContrast& c, const std::optional<ThemePairMatch>& pair) {
        const QWidget* w = text.widget;
        if (pair) return QStringLiteral("kept: ") + pair->name;
        if (w && w->inherits("vd::PropertyGroupLabel")) return QStringLiteral("group captions");
        if (w && w->inherits("vd::TessarynDialogCloseButton")) return QStringLiteral("close glyph");
        if (w && w->inherits("vd::SliderValueField") && !text.text.trimmed().front().isDigit())
            return QStringLiteral("value units");
        return c.required < 4.5 ? QStringLiteral("other glyphs and large text") : QStringLiteral("other text");
    }

    void record(const DrawnText& text, const TextContrast& c, const QString& state,
                const std::optional<ThemePairMatch>& pair) {
        ContrastRow& row = rows[theme][rowOf(text, c, pair)];
        if (c.ratio - c.required >= row.ratio - row.required) return;
        row = {c.ratio, c.required,
               QStringLiteral("\"%1\" %2 over %3 in %4")
                   .arg(text.text, tokenOf(theme, text.ink), tokenOf(theme, c.background), state)};
    }

    // One line per theme and kind: the lowest ratio seen against what it needs.
    std::string contrastReport() const {
        std::string report = "contrast rows (theme | kind | lowest ratio | needs | where)\n";
        for (const auto& [name, kinds] : rows)
            for (const auto& [kind, row] : kinds)
                report += QStringLiteral("%1 | %2 | %3:1 | %4:1 | %5\n")
                              .arg(name, kind, QString::number(row.ratio, 'f', 2), QString::number(row.required),
                                   row.where)
                              .toStdString();
        return report;
    }

    ProgramInProcess program;
    QString theme = QStringLiteral("Classic Dark");
    std::map<QString, std::map<QString, ContrastRow>> rows;
    QStringList themesSeen;
    std::set<QString> failures;
};

TEST_F(LookSweep, EveryThemeReadsAndNoToolkitDefaultShows) {
    const QStringList themes = themeNames();
    ASSERT_EQ(themes.size(), 9);
    for (qsizetype i = 0; i < themes.size(); ++i) {
        const QString& name = themes[i];
        SCOPED_TRACE(name.toStdString());
        // Every other theme comes from the Settings dialog, Pale Slate among them, from a dark theme.
        if (i % 2 == 0)
            ASSERT_NO_FATAL_FAILURE(switchThemeInSettings(name));
        else
            ASSERT_NO_FATAL_FAILURE(switchTheme(name));
        ASSERT_NO_FATAL_FAILURE(walkInspector());
        judgeWindow(QStringLiteral("window"));
        ASSERT_NO_FATAL_FAILURE(walkMenus());
        ASSERT_NO_FATAL_FAILURE(walkDialog({"Vireldeck", "About Vireldeck"}, QStringLiteral("dialog_about")));
        ASSERT_NO_FATAL_FAILURE(walkDialog({"Vireldeck", "Settings…"}, QStringLiteral("dialog_settings")));
        ASSERT_NO_FATAL_FAILURE(walkDialog({"File", "Start AI Connection…"}, QStringLiteral("dialog_ai_connection")));
        ASSERT_NO_FATAL_FAILURE(walkFileDialogs());
        ASSERT_NO_FATAL_FAILURE(walkPickers());
        ASSERT_NO_FATAL_FAILURE(walkTooltip(program.find(QStringLiteral("showcase-loop")), QStringLiteral("tooltip_shared")));
        ASSERT_NO_FATAL_FAILURE(
            walkTooltip(program.find(QStringLiteral("showcase-focus-toggle")), QStringLiteral("tooltip_toolkit")));
        ASSERT_NO_FATAL_FAILURE(walkTooltip(program.find(QStringLiteral("showcase-play")), QStringLiteral("hovered_play")));
        ASSERT_NO_FATAL_FAILURE(walkLaptopDeviceTab());
        if (kGalleryThemes.contains(name)) ASSERT_NO_FATAL_FAILURE(walkUnsaved());
    }
    std::cout << contrastReport();
    for (const auto& [name, kinds] : rows)
        for (const char* named : {"group captions", "close glyph", "value units"})
            EXPECT_TRUE(kinds.count(QString::fromLatin1(named))) << name.toStdString() << ": no " << named << " seen";
    std::string report;
    for (const QString& failure : failures) report += failure.toStdString() + "\n";
    EXPECT_TRUE(failures.empty()) << failures.size() << " problems:\n" << report;
}

}  // namespace
