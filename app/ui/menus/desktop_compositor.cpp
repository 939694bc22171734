#include "ui/menus/desktop_compositor.h"

#include <QGuiApplication>

#include <xcb/xcb.h>

#include <cstdlib>
#include <memory>
#include <string>

namespace vd {
namespace {

// The selection's atom, asked for once: an atom never changes while the display runs.
xcb_atom_t compositorSelection(xcb_connection_t* connection, int screen) {
    static xcb_atom_t atom = XCB_ATOM_NONE;
    if (atom != XCB_ATOM_NONE) return atom;
    const std::string name = "_NET_WM_CM_S" + std::to_string(screen);
    const std::unique_ptr<xcb_intern_atom_reply_t, decltype(&std::free)> reply(
        xcb_intern_atom_reply(connection, xcb_intern_atom(connection, 0, uint16_t(name.size()), name.c_str()), nullptr),
        &std::free);
    if (reply) atom = reply->atom;
    return atom;
}

bool compositorOwnsScreen(xcb_connection_t* connection, int screen) {
    const xcb_atom_t atom = compositorSelection(connection, screen);
    if (atom == XCB_ATOM_NONE) return false;
    const std::unique_ptr<xcb_get_selection_owner_reply_t, decltype(&std::free)> owner(
        xcb_get_selection_owner_reply(connection, xcb_get_selection_owner(connection, atom), nullptr), &std::free);
    return owner && owner->owner != XCB_WINDOW_NONE;
}

// The screen the display names, as the connection was opened with it.
int defaultScreen() {
    char* host = nullptr;
    int display = 0;
    int screen = 0;
    if (!xcb_parse_display(nullptr, &host, &display, &screen)) return 0;
    std::free(host);
    return screen;
}

}  // namespace

bool desktopCompositorRuns() {
    auto* app = qobject_cast<QGuiApplication*>(QCoreApplication::instance());
    if (!app) return false;
    if (QGuiApplication::platformName().startsWith(QLatin1String("wayland"))) return true;
    auto* x11 = app->nativeInterface<QNativeInterface::QX11Application>();
    if (!x11 || !x11->connection()) return false;
    return compositorOwnsScreen(x11->connection(), defaultScreen());
}

}  // namespace vd
