#include "ui/menus/menu_bar_look.h"

#include "core/theme/tessaryn_colors.h"
#include "core/theme/tessaryn_design_tokens.h"
#include "framework/values/argb.h"
#include "ui/menus/desktop_compositor.h"

#include <QColor>
#include <QMenu>
#include <QStyle>

namespace vd {
namespace {

constexpr const char* kSquareCorners = "squareCorners";

QString css(uint32_t argb) {
    return QColor::fromRgba(argb).name(QColor::HexArgb);
}

}  // namespace

QString menuBarStyleSheet(const TessarynPalette& p) {
    return QStringLiteral(
               "QMenuBar { background: %1; color: %2; padding: 2px 4px; }"
               "QMenuBar::item { background: transparent; padding: 4px 10px; border-radius: 6px; }"
               "QMenuBar::item:selected, QMenuBar::item:pressed { background: %3; }"
               "QMenu { background: %4; color: %2; border: 1px solid %5; border-radius: 12px; padding: 6px;"
               " font-size: 13px; font-weight: 500; }"
               "QMenu::item { padding: 10px 28px 10px 10px; border-radius: 6px; background: transparent; }"
               "QMenu::item:selected { background: %6; color: #ffffff; }"
               "QMenu::item:disabled { color: %7; }"
               "QMenu::separator { height: 1px; background: %8; margin: 4px; }"
               "QMenu[squareCorners=\"true\"] { border-radius: 0px; }")
        .arg(css(TessarynDesignTokens::panelBackgroundOf(p)), css(p.textPrimary), css(p.surface), css(p.surface),
             css(argbWithOpacity(p.textFaint, 0.5)), css(TessarynColors::accent()),
             css(argbWithOpacity(p.textMuted, 0.5)), css(argbWithOpacity(p.textFaint, 0.4)));
}

namespace {

// Rounded corners need see-through pixels around them, which only a compositor shows; without one
// the panel fills its square window, border and all. Whether the window has an alpha channel is
// fixed when it is made; the corners follow at every showing, so a compositor that stopped since
// leaves no black corners and one that started finds them square.
void fitMenuCorners(QMenu& menu) {
    const bool square = !(menu.testAttribute(Qt::WA_TranslucentBackground) && desktopCompositorRuns());
    if (menu.property(kSquareCorners).toBool() == square) return;
    menu.setProperty(kSquareCorners, square);
    menu.style()->unpolish(&menu);
    menu.style()->polish(&menu);
}

}  // namespace

void shapeMenuWindow(QMenu& menu) {
    menu.setWindowFlag(Qt::FramelessWindowHint);
    menu.setWindowFlag(Qt::NoDropShadowWindowHint);
    const bool compositor = desktopCompositorRuns();
    menu.setAttribute(Qt::WA_TranslucentBackground, compositor);
    menu.setProperty(kSquareCorners, !compositor);
    QObject::connect(&menu, &QMenu::aboutToShow, &menu, [&menu] { fitMenuCorners(menu); });
}

}  // namespace vd
