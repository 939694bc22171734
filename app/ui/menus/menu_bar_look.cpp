#include "ui/menus/menu_bar_look.h"

#include "core/theme/tessaryn_colors.h"
#include "core/theme/tessaryn_design_tokens.h"
#include "framework/values/argb.h"

#include <QColor>
#include <QEvent>
#include <QMenu>
#include <QPainterPath>
#include <QRegion>

namespace vd {
namespace {

constexpr double kMenuRadius = 12;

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
               "QMenu::separator { height: 1px; background: %8; margin: 4px; }")
        .arg(css(TessarynDesignTokens::panelBackgroundOf(p)), css(p.textPrimary), css(p.surface), css(p.surface),
             css(argbWithOpacity(p.textFaint, 0.5)), css(TessarynColors::accent()),
             css(argbWithOpacity(p.textMuted, 0.5)), css(argbWithOpacity(p.textFaint, 0.4)));
}

namespace {

// Cuts the menu's window to its rounded panel at every size: a see-through window would show black
// corners on a desktop without a compositor.
class RoundedMenuMask : public QObject {
  public:
    using QObject::QObject;

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::Resize) {
            auto* menu = static_cast<QWidget*>(watched);
            QPainterPath outline;
            outline.addRoundedRect(QRectF(menu->rect()), kMenuRadius, kMenuRadius);
            menu->setMask(QRegion(outline.toFillPolygon().toPolygon()));
        }
        return false;
    }
};

}  // namespace

void shapeMenuWindow(QMenu& menu) {
    menu.setWindowFlag(Qt::FramelessWindowHint);
    menu.setWindowFlag(Qt::NoDropShadowWindowHint);
    menu.installEventFilter(new RoundedMenuMask(&menu));
}

}  // namespace vd
