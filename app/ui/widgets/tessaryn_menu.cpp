#include "ui/widgets/tessaryn_menu.h"

#include "core/theme/app_theme_notifier.h"
#include "core/utils/shortcut_glyphs.h"
#include "framework/widgets_binding/widget_binding.h"
#include "ui/widgets/box_painting.h"
#include "ui/widgets/control_font.h"
#include "ui/widgets/icon_glyph.h"
#include "ui/widgets/overlay_host.h"
#include "ui/widgets/range_clamp.h"
#include "ui/widgets/shadow_underlay.h"

#include <QFontMetricsF>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>

namespace vd {

namespace {
constexpr int kInset = 6;
constexpr int kShadowMargin = 0;  // the shadow is an underlay: the level covers only its panel
constexpr double kRowHeight = 36;
constexpr char32_t kCheck = 57730;
constexpr char32_t kCaret = 57658;

QFont labelFont() {
    return controlFont(13, 500);
}
QFont headerFont() {
    return controlFont(11, 600, 0.8);
}
}  // namespace

// ---- level

TessarynMenuLevel::TessarynMenuLevel(TessarynMenuController& controller, ProviderContainer& container,
                                     std::vector<TessarynMenuEntry> entries, int depth)
    : _controller(controller), _entries(std::move(entries)), _depth(depth) {
    setAttribute(Qt::WA_NoSystemBackground);
    setFocusPolicy(Qt::StrongFocus);
    setMouseTracking(true);
    for (const TessarynMenuEntry& entry : _entries)
        if (const auto* item = std::get_if<TessarynMenuItem>(&entry)) {
            _hasCheck |= item->checked;
            _hasLeading |= item->icon.has_value();
            _hasShortcut |= item->shortcut.has_value();
        }
    _submenuTimer.setSingleShot(true);
    _submenuTimer.setInterval(submenuDelayMs);
    connect(&_submenuTimer, &QTimer::timeout, this, [this] {
        if (_pendingSubmenu && isVisible()) openSubmenuFor(*_pendingSubmenu);
    });
    watchProvider(*this, container, tessarynPaletteProvider, [this](const TessarynPalette& palette) {
        _palette = palette;
        if (_shadow)
            _shadow->setShadows({palette.isDark() ? BoxShadow{0x59000000u, QPointF(0, 8), 24, 0}
                                                  : BoxShadow{0x1F000000u, QPointF(0, 4), 16, 0}});
        update();
    });
}

void TessarynMenuLevel::attachShadow() {
    _shadow = new ShadowUnderlay(this, {}, 12);
    _shadow->setShadows({_palette.isDark() ? BoxShadow{0x59000000u, QPointF(0, 8), 24, 0}
                                           : BoxShadow{0x1F000000u, QPointF(0, 4), 16, 0}});
}

double TessarynMenuLevel::entryHeight(const TessarynMenuEntry& entry) const {
    if (std::holds_alternative<TessarynMenuDivider>(entry)) return 9;
    if (std::holds_alternative<TessarynMenuHeader>(entry))
        return 8 + std::ceil(QFontMetricsF(headerFont()).height()) + 4;
    return kRowHeight;
}

QSize TessarynMenuLevel::sizeHint() const {
    double widest = 0;
    double height = 0;
    const QFontMetricsF label(labelFont());
    for (const TessarynMenuEntry& entry : _entries) {
        height += entryHeight(entry);
        double w = 0;
        if (const auto* item = std::get_if<TessarynMenuItem>(&entry)) {
            w = 20 + (_hasCheck ? 24 : 0) + (_hasLeading ? 28 : 0) + label.horizontalAdvance(item->label);
            if (item->detail)
                w += 12 + std::min(280.0, QFontMetricsF(controlFont(11)).horizontalAdvance(*item->detail));
            if (_hasShortcut)
                w += 12 + QFontMetricsF(controlFont(12)).horizontalAdvance(item->shortcut.value_or(QString()));
            if (item->hasSubmenu()) w += 22;
        } else if (const auto* header = std::get_if<TessarynMenuHeader>(&entry)) {
            w = 24 + QFontMetricsF(headerFont()).horizontalAdvance(header->label.toUpper());
        }
        widest = std::max(widest, w);
    }
    const QSizeF window = parentWidget() ? QSizeF(parentWidget()->size()) : QSizeF(1e6, 1e6);
    const double maxWidth = clampLowerWins(std::min(560.0, window.width() - 16), 200, 560);
    const double w = clampLowerWins(widest + 2 * kInset, 200, maxWidth);
    const double h = std::min(height + 2 * kInset, std::max(0.0, window.height() - 16));
    return {int(std::ceil(w)) + 2 * kShadowMargin, int(std::ceil(h)) + 2 * kShadowMargin};
}

QRectF TessarynMenuLevel::rowRect(std::size_t index) const {
    double y = kShadowMargin + kInset;
    for (std::size_t i = 0; i < index && i < _entries.size(); ++i) y += entryHeight(_entries[i]);
    const double h = index < _entries.size() ? entryHeight(_entries[index]) : 0;
    return {double(kShadowMargin + kInset), y, double(width() - 2 * kShadowMargin - 2 * kInset), h};
}

std::optional<std::size_t> TessarynMenuLevel::rowAt(const QPointF& point) const {
    for (std::size_t i = 0; i < _entries.size(); ++i)
        if (rowRect(i).contains(point)) return i;
    return std::nullopt;
}

bool TessarynMenuLevel::isFocusable(std::size_t index) const {
    const auto* item = index < _entries.size() ? std::get_if<TessarynMenuItem>(&_entries[index]) : nullptr;
    return item && item->enabled;
}

void TessarynMenuLevel::hoverRow(std::size_t index) {
    if (!isFocusable(index)) return;
    _focused = index;
    _submenuTimer.stop();
    const auto& item = std::get<TessarynMenuItem>(_entries[index]);
    if (item.hasSubmenu()) {
        _pendingSubmenu = index;
        _submenuTimer.start();
    } else if (int(_controller.levels().size()) > _depth + 1) {
        _controller.trimToDepth(_depth);
    }
    update();
}

void TessarynMenuLevel::tapRow(std::size_t index) {
    if (!isFocusable(index)) return;
    const auto& item = std::get<TessarynMenuItem>(_entries[index]);
    if (item.hasSubmenu()) {
        _submenuTimer.stop();
        openSubmenuFor(index);
        return;
    }
    const TessarynMenuItem chosen = item;  // the level goes with the menu before the callback
    _controller.activateLeaf(chosen);
}

void TessarynMenuLevel::openSubmenuFor(std::size_t index) {
    if (!isFocusable(index) || !parentWidget()) return;
    const auto& item = std::get<TessarynMenuItem>(_entries[index]);
    const QRectF row = rowRect(index).translated(pos());
    _focused = index;
    update();
    _controller.openSubmenu(item.submenu, _depth, row);
}

void TessarynMenuLevel::moveFocus(int step) {
    const int n = int(_entries.size());
    if (n == 0) return;
    int index = _focused ? int(*_focused) : (step < 0 ? n : -1);
    for (int tries = 0; tries < n; ++tries) {
        index = ((index + step) % n + n) % n;
        if (isFocusable(std::size_t(index))) {
            _focused = std::size_t(index);
            update();
            return;
        }
    }
}

void TessarynMenuLevel::activateFocused() {
    if (_focused && isFocusable(*_focused)) tapRow(*_focused);
}

void TessarynMenuLevel::mouseMoveEvent(QMouseEvent* event) {
    const auto row = rowAt(event->position());
    setCursor(row && isFocusable(*row) ? Qt::PointingHandCursor : Qt::ArrowCursor);
    if (row) hoverRow(*row);
}

void TessarynMenuLevel::mousePressEvent(QMouseEvent* event) {
    event->accept();
}

void TessarynMenuLevel::mouseReleaseEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton) return;
    if (const auto row = rowAt(event->position())) tapRow(*row);
}

void TessarynMenuLevel::keyPressEvent(QKeyEvent* event) {
    if (event->modifiers() & ~Qt::KeypadModifier) {
        QWidget::keyPressEvent(event);
        return;
    }
    switch (event->key()) {
        case Qt::Key_Escape:
            if (_depth > 0)
                _controller.trimToDepth(_depth - 1);
            else
                _controller.dismissAll();
            break;
        case Qt::Key_Down:
            moveFocus(1);
            break;
        case Qt::Key_Up:
            moveFocus(-1);
            break;
        case Qt::Key_Right:
            if (_focused && isFocusable(*_focused) && std::get<TessarynMenuItem>(_entries[*_focused]).hasSubmenu())
                openSubmenuFor(*_focused);
            break;
        case Qt::Key_Left:
            if (_depth > 0) _controller.trimToDepth(_depth - 1);
            break;
        case Qt::Key_Return:
        case Qt::Key_Enter:
        case Qt::Key_Space:
            activateFocused();
            break;
        default:
            QWidget::keyPressEvent(event);
            return;
    }
    event->accept();
}

void TessarynMenuLevel::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::TextAntialiasing);
    const QRectF panel = QRectF(rect()).adjusted(kShadowMargin, kShadowMargin, -kShadowMargin, -kShadowMargin);
    BoxDecoration decoration;
    decoration.color = _palette.surface;
    decoration.borderColor = withOpacity(_palette.textFaint, 0.5);
    decoration.borderRadius = 12;
    paintBoxDecoration(painter, panel, decoration);
    painter.setClipPath(roundedBox(panel, 12));
    for (std::size_t i = 0; i < _entries.size(); ++i) {
        const QRectF row = rowRect(i);
        if (std::holds_alternative<TessarynMenuDivider>(_entries[i])) {
            painter.fillRect(QRectF(row.left() + 4, row.center().y() - 0.5, row.width() - 8, 1),
                             argbColor(withOpacity(_palette.textFaint, 0.4)));
            continue;
        }
        if (const auto* header = std::get_if<TessarynMenuHeader>(&_entries[i])) {
            painter.setFont(headerFont());
            painter.setPen(argbColor(_palette.textSecondary));
            painter.drawText(row.adjusted(12, 8, -12, -4), Qt::AlignLeft | Qt::AlignVCenter, header->label.toUpper());
            continue;
        }
        const auto& item = std::get<TessarynMenuItem>(_entries[i]);
        const bool highlighted = _focused == i && item.enabled;
        if (highlighted) {
            painter.setPen(Qt::NoPen);
            painter.setBrush(argbColor(_palette.accent));
            painter.drawRoundedRect(row, 6, 6);
        }
        const QColor labelColor = highlighted    ? QColor(Qt::white)
                                  : item.enabled ? argbColor(_palette.textPrimary)
                                                 : argbColor(withOpacity(_palette.textMuted, 0.5));
        const QColor iconColor = highlighted    ? QColor(255, 255, 255, 230)
                                 : item.enabled ? argbColor(_palette.textMuted)
                                                : argbColor(withOpacity(_palette.textMuted, 0.4));
        const QColor secondary = highlighted    ? QColor(255, 255, 255, 191)
                                 : item.enabled ? argbColor(_palette.textSecondary)
                                                : argbColor(withOpacity(_palette.textSecondary, 0.4));
        double x = row.left() + 10;
        double right = row.right() - 10;
        if (_hasCheck) {
            if (item.checked) paintGlyph(painter, QRectF(x, row.top(), 16, row.height()), kCheck, 14, labelColor);
            x += 24;
        }
        if (_hasLeading) {
            if (item.icon) paintGlyph(painter, QRectF(x, row.top(), 18, row.height()), *item.icon, 16, iconColor);
            x += 28;
        }
        if (item.hasSubmenu()) {
            paintGlyph(painter, QRectF(right - 16, row.top(), 16, row.height()), kCaret, 16, secondary);
            right -= 22;
        }
        if (_hasShortcut) {
            const QString shortcut = ShortcutGlyphs::normalize(item.shortcut).value_or(QString());
            const double w = QFontMetricsF(controlFont(12)).horizontalAdvance(shortcut);
            painter.setFont(controlFont(12));
            painter.setPen(secondary);
            painter.drawText(QRectF(right - w, row.top(), w, row.height()), Qt::AlignVCenter | Qt::AlignRight,
                             shortcut);
            right -= w + 12;
        }
        double labelRight = right;
        if (item.detail) {
            const QFont detailFont = [] {
                QFont f = controlFont(11);
                f.setItalic(true);
                return f;
            }();
            const double w = std::min(280.0, QFontMetricsF(detailFont).horizontalAdvance(*item.detail));
            const double labelWidth = QFontMetricsF(labelFont()).horizontalAdvance(item.label);
            const double detailLeft = std::min(x + labelWidth + 12, right - w);
            painter.setFont(detailFont);
            painter.setPen(secondary);
            painter.drawText(QRectF(detailLeft, row.top(), w, row.height()), Qt::AlignVCenter | Qt::AlignLeft,
                             QFontMetricsF(detailFont).elidedText(*item.detail, Qt::ElideRight, w));
            labelRight = detailLeft - 12;
        }
        painter.setFont(labelFont());
        painter.setPen(labelColor);
        painter.drawText(
            QRectF(x, row.top(), std::max(0.0, labelRight - x), row.height()), Qt::AlignVCenter | Qt::AlignLeft,
            QFontMetricsF(labelFont()).elidedText(item.label, Qt::ElideRight, std::max(0.0, labelRight - x)));
    }
}

// ---- controller

TessarynMenuController::TessarynMenuController(QWidget* context, ProviderContainer& container)
    : _context(context), _container(container) {}

TessarynMenuController::~TessarynMenuController() {
    _barrier.close();
    for (const auto& level : _levels) delete level.data();
}

void TessarynMenuController::showRoot(const MenuAnchor& anchor, std::vector<TessarynMenuEntry> entries) {
    pushLevel(anchor, std::move(entries));
}

void TessarynMenuController::pushLevel(const MenuAnchor& anchor, std::vector<TessarynMenuEntry> entries) {
    OverlayHost* host = OverlayHost::of(_context);
    if (!host) {
        dismissAll();
        return;
    }
    auto* level = new TessarynMenuLevel(*this, _container, std::move(entries), int(_levels.size()));
    host->insert(level, OverlayLayer::popups);
    level->attachShadow();
    const QSize size = level->sizeHint();
    const QSizeF panel(size.width() - 2 * kShadowMargin, size.height() - 2 * kShadowMargin);
    const MenuPlacement placement = computeMenuPlacement(anchor, panel, QSizeF(host->target()->size()));
    level->setGeometry(int(std::round(placement.offset.x())) - kShadowMargin,
                       int(std::round(placement.offset.y())) - kShadowMargin, size.width(), size.height());
    _levels.emplace_back(level);
    level->setFocus(Qt::PopupFocusReason);
    // Presses outside every panel close the menu and still reach what lies beneath.
    std::vector<QPointer<QWidget>> region;
    for (const auto& l : _levels) region.emplace_back(l.data());
    _barrier = OverlayHost::watchOutsidePresses(region, [this](QMouseEvent&) { dismissAll(); });
}

void TessarynMenuController::openSubmenu(std::vector<TessarynMenuEntry> entries, int depth, const QRectF& row) {
    trimToDepth(depth);
    pushLevel(MenuRectAnchor{row, TessarynMenuAnchor::rightStart}, std::move(entries));
}

void TessarynMenuController::trimToDepth(int depth) {
    while (int(_levels.size()) > depth + 1) {
        QPointer<TessarynMenuLevel> level = _levels.back();
        _levels.pop_back();
        if (level) {
            level->hide();
            level->deleteLater();
        }
    }
    if (!_levels.empty() && _levels.back()) _levels.back()->setFocus(Qt::PopupFocusReason);
}

void TessarynMenuController::activateLeaf(const TessarynMenuItem& item) {
    const std::function<void()> onSelected = item.onSelected;
    dismissAll();
    if (onSelected) onSelected();
}

void TessarynMenuController::dismissAll() {
    if (_dismissed) return;
    _dismissed = true;
    _barrier.close();
    for (const auto& level : _levels)
        if (level) {
            level->hide();
            level->deleteLater();
        }
    _levels.clear();
    emit closed();
    deleteLater();
}

TessarynMenuController* showTessarynMenu(QWidget* context, ProviderContainer& container,
                                         std::vector<TessarynMenuEntry> entries, const QPointF& positionInWindow) {
    auto* controller = new TessarynMenuController(context, container);
    controller->showRoot(positionInWindow, std::move(entries));
    return controller;
}

TessarynMenuController* showTessarynMenuAt(QWidget* button, ProviderContainer& container,
                                           std::vector<TessarynMenuEntry> entries, TessarynMenuAnchor anchor) {
    OverlayHost* host = OverlayHost::of(button);
    if (!host || !button->isVisible()) return nullptr;
    const QRectF rect(button->mapTo(host->target(), QPoint(0, 0)), QSizeF(button->size()));
    auto* controller = new TessarynMenuController(button, container);
    controller->showRoot(MenuRectAnchor{rect, anchor}, std::move(entries));
    return controller;
}

}  // namespace vd
