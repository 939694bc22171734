/*
 * Walks a menu bar's actions and, through their submenus, the tree below them, writing the new
 * name wherever a text holds the old one. The two helpers call each other until no submenu is
 * left.
 */
#include "runner/menu_renaming.h"

#include <QAction>
#include <QMenu>
#include <QMenuBar>

namespace vd {

namespace {

const QString kCodebaseName = QStringLiteral("Tessaryn");

void renameItems(const QList<QAction*>& items, const QString& name);

void renameMenu(QMenu* menu, const QString& name) {
    menu->setTitle(QString(menu->title()).replace(kCodebaseName, name));
    renameItems(menu->actions(), name);
}

void renameItems(const QList<QAction*>& items, const QString& name) {
    for (QAction* item : items) {
        item->setText(QString(item->text()).replace(kCodebaseName, name));
        if (QMenu* submenu = item->menu()) renameMenu(submenu, name);
    }
}

}  // namespace

void renameMenusForThisApp(QMenuBar* menuBar, const QString& applicationName) {
    // An empty name would cut the word out of the titles instead of replacing it.
    if (!menuBar || applicationName.isEmpty() || applicationName == kCodebaseName) return;
    renameItems(menuBar->actions(), applicationName);
}

}  // namespace vd
