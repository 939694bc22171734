// Popup menus: panels of rows that open over everything, at the pointer or against a button,
// with submenus beside their rows, driven by pointer and keyboard. A press outside every panel
// closes the menu and still reaches what lies beneath.
#pragma once

#include "core/theme/tessaryn_palette.h"
#include "framework/lifetime/subscription.h"
#include "ui/widgets/animated_value.h"
#include "ui/widgets/menu_placement.h"

#include <QPointer>
#include <QString>
#include <QTimer>
#include <QWidget>

#include <functional>
#include <memory>
#include <optional>
#include <variant>
#include <vector>

namespace vd {

class ProviderContainer;
class ShadowUnderlay;
struct TessarynMenuItem;
struct TessarynMenuHeader {
    QString label;
};
struct TessarynMenuDivider {};
using TessarynMenuEntry = std::variant<TessarynMenuItem, TessarynMenuHeader, TessarynMenuDivider>;

struct TessarynMenuItem {
    QString label;
    std::optional<char32_t> icon;
    std::optional<QString> shortcut;
    std::optional<QString> detail;
    bool checked = false;
    bool enabled = true;
    std::function<void()> onSelected;
    std::vector<TessarynMenuEntry> submenu;

    bool hasSubmenu() const { return !submenu.empty(); }
};

class TessarynMenuController;

// One open panel of a menu.
class TessarynMenuLevel : public QWidget {
    Q_OBJECT
  public:
    static constexpr int submenuDelayMs = 180;
    static constexpr int openingMs = 120;
    static constexpr int highlightMs = 80;

    TessarynMenuLevel(TessarynMenuController& controller, ProviderContainer& container,
                      std::vector<TessarynMenuEntry> entries, int depth);
    int depth() const { return _depth; }
    std::optional<std::size_t> focused() const { return _focused; }
    // The row rectangle of entry index, in the level's coordinates (moved by the scrolling).
    QRectF rowRect(std::size_t index) const;
    // Rows taller than the panel scroll inside it.
    double scrollOffset() const { return _scroll; }
    double maxScroll() const;
    void scrollTo(double offset);
    // 0 when the level appears, 1 once its opening has played.
    double openingProgress() const { return _opening.value(); }
    // How much of the accent background row index shows now (it fades in and out).
    double highlightAmount(std::size_t index) const;
    QSize sizeHint() const override;

    void hoverRow(std::size_t index);
    void tapRow(std::size_t index);
    void moveFocus(int step);
    // Once the level is in the overlay: its shadow goes beneath it.
    void attachShadow();
    // Fades the level in and grows it from the corner nearest its anchor.
    void startOpening(int alignX, int alignY);

  protected:
    void paintEvent(QPaintEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;

  private:
    void setFocusedRow(std::optional<std::size_t> index);
    void revealRow(std::size_t index);
    double contentHeight() const;
    QRectF panelRect() const;
    bool isFocusable(std::size_t index) const;
    void openSubmenuFor(std::size_t index);
    void activateFocused();
    std::optional<std::size_t> rowAt(const QPointF& point) const;
    double entryHeight(const TessarynMenuEntry& entry) const;

    TessarynMenuController& _controller;
    std::vector<TessarynMenuEntry> _entries;
    int _depth;
    TessarynPalette _palette;
    std::optional<std::size_t> _focused;
    QTimer _submenuTimer;
    std::optional<std::size_t> _pendingSubmenu;
    bool _hasCheck = false;
    bool _hasLeading = false;
    bool _hasShortcut = false;
    QPointer<ShadowUnderlay> _shadow;
    double _scroll = 0;
    AnimatedValue _opening{this, 1.0};
    QPointF _openingOrigin;
    // Highlight amounts at the last change of focus; the fade runs from them to the new focus.
    std::vector<double> _highlightFrom;
    AnimatedValue _highlightFade{this, 1.0};
};

class TessarynMenuController : public QObject {
    Q_OBJECT
  public:
    TessarynMenuController(QWidget* context, ProviderContainer& container);
    ~TessarynMenuController() override;

    void showRoot(const MenuAnchor& anchor, std::vector<TessarynMenuEntry> entries);
    void openSubmenu(std::vector<TessarynMenuEntry> entries, int depth, const QRectF& rowInWindow);
    void trimToDepth(int depth);
    void activateLeaf(const TessarynMenuItem& item);
    void dismissAll();
    bool isDismissed() const { return _dismissed; }
    const std::vector<QPointer<TessarynMenuLevel>>& levels() const { return _levels; }

  signals:
    void closed();

  private:
    void pushLevel(const MenuAnchor& anchor, std::vector<TessarynMenuEntry> entries);

    QPointer<QWidget> _context;
    ProviderContainer& _container;
    std::vector<QPointer<TessarynMenuLevel>> _levels;
    Subscription _barrier;
    bool _dismissed = false;
};

// Opens entries at a point of context's window; the controller deletes itself once closed.
TessarynMenuController* showTessarynMenu(QWidget* context, ProviderContainer& container,
                                         std::vector<TessarynMenuEntry> entries, const QPointF& positionInWindow);
// Opens entries against a widget (a menu button), placed by anchor.
TessarynMenuController* showTessarynMenuAt(QWidget* button, ProviderContainer& container,
                                           std::vector<TessarynMenuEntry> entries, TessarynMenuAnchor anchor);

}  // namespace vd
