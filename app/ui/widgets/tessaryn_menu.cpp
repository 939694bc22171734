/*
 * Shows a menu as a stack of self-painted panels in the window's popup layer. The controller holds
 * the stack, where a level's index is its depth; opening a submenu first trims the stack to the
 * parent level, then pushes the new one, and keyboard focus goes to the deepest level. Levels turn
 * mouse and key input into row actions and call back into the controller. However the menu ends,
 * by a choice, Escape at the root or a press outside, it goes through dismissAll(), which works
 * once and then schedules the controller's own deletion.
 */
#include "ui/widgets/tessaryn_menu.h"
#include "ui/widgets/tour_anchor_registry.h"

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
#include <QWheelEvent>

namespace vd {

namespace {
// Padding on the four sides of the rows; the bands above and below them stay free of rows when the
// list scrolls.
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
    TourAnchorRegistry::avoid(this, QStringLiteral("menu"));
    setFocusPolicy(Qt::StrongFocus);
    setMouseTracking(true);
    // One item with a check, icon or shortcut reserves that column for the whole level, so that
    // the labels line up.
    for (const TessarynMenuEntry& entry : _entries)
        if (const auto* item = std::get_if<TessarynMenuItem>(&entry)) {
            _hasCheck |= item->checked;
            _hasLeading |= item->icon.has_value();
            _hasShortcut |= item->shortcut.has_value();
        }
    // Runs parallel to _entries: the highlight strength a row had when the current fade began.
    _highlightFrom.assign(_entries.size(), 0.0);
    _submenuTimer.setSingleShot(true);
    _submenuTimer.setInterval(submenuDelayMs);
    connect(&_submenuTimer, &QTimer::timeout, this, [this] {
        // A trimmed level is hidden at once but deleted later, so its timer can still fire in
        // between; the visibility test keeps it from opening a submenu then.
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

// The shadow takes its look from _palette here, as the palette watcher can restyle it only once it
// exists.
void TessarynMenuLevel::attachShadow() {
    _shadow = new ShadowUnderlay(this, {}, 12);
    _shadow->setShadows({_palette.isDark() ? BoxShadow{0x59000000u, QPointF(0, 8), 24, 0}
                                           : BoxShadow{0x1F000000u, QPointF(0, 4), 16, 0}});
}

// The panel grows out of the corner at its anchor: a negative alignment picks the left or top
// edge, other values the right or bottom one. It reads width() and height(), so the geometry must
// be set before.
void TessarynMenuLevel::startOpening(int alignX, int alignY) {
    _openingOrigin = QPointF(alignX < 0 ? 0 : width(), alignY < 0 ? 0 : height());
    _opening.jumpTo(0.0);
    _opening.animateTo(1.0, openingMs);
}

// Blends from the recorded strength to the target. A quarter into a fade, a newly focused row
// stands at 0.25 and the one it replaced, starting from 1, at 0.75.
double TessarynMenuLevel::highlightAmount(std::size_t index) const {
    if (index >= _entries.size()) return 0.0;
    const double target = _focused == index && isFocusable(index) ? 1.0 : 0.0;
    const double from = _highlightFrom[index];
    return from + (target - from) * _highlightFade.value();
}

void TessarynMenuLevel::setFocusedRow(std::optional<std::size_t> index) {
    if (index == _focused) return;
    // Recorded before the focus and the fade change, so a row caught at 0.6 goes on from 0.6
    // instead of jumping.
    for (std::size_t i = 0; i < _entries.size(); ++i) _highlightFrom[i] = highlightAmount(i);
    _focused = index;
    _highlightFade.jumpTo(0.0);
    _highlightFade.animateTo(1.0, highlightMs);
}

QRectF TessarynMenuLevel::panelRect() const {
    return QRectF(rect()).adjusted(kShadowMargin, kShadowMargin, -kShadowMargin, -kShadowMargin);
}

double TessarynMenuLevel::contentHeight() const {
    double height = 2 * kInset;
    for (const TessarynMenuEntry& entry : _entries) height += entryHeight(entry);
    return height;
}

// Three 36 px rows make a content height of 120; in a panel 90 px high that leaves 30 to scroll,
// and 0 when the rows fit.
double TessarynMenuLevel::maxScroll() const {
    return std::max(0.0, contentHeight() - panelRect().height());
}

void TessarynMenuLevel::scrollTo(double offset) {
    const double clamped = std::clamp(offset, 0.0, maxScroll());
    // Scrolling against an end changes nothing, so an open submenu stays open.
    if (clamped == _scroll) return;
    _scroll = clamped;
    // Deeper levels hang off a row that has just moved.
    if (int(_controller.levels().size()) > _depth + 1) _controller.trimToDepth(_depth);
    update();
}

// Scrolls by just the overhang: a row ending 20 px below the view adds 20 to the offset, one in
// full view adds nothing. A scroll that does happen closes deeper levels.
void TessarynMenuLevel::revealRow(std::size_t index) {
    const QRectF row = rowRect(index);
    const QRectF view = panelRect().adjusted(0, kInset, 0, -kInset);
    if (row.bottom() > view.bottom()) scrollTo(_scroll + row.bottom() - view.bottom());
    if (row.top() < view.top()) scrollTo(_scroll - (view.top() - row.top()));
}

void TessarynMenuLevel::wheelEvent(QWheelEvent* event) {
    // Accepted even when the list cannot move, so the wheel does not go on to the parent widget.
    event->accept();
    // Without pixel deltas a notch of 120 counts as 48 px.
    const double dy = !event->pixelDelta().isNull() ? event->pixelDelta().y() : event->angleDelta().y() * 0.4;
    scrollTo(_scroll - dy);
}

// Sizing, hit testing and painting all take row heights from here. The 8 and 4 around a header's
// text are the same margins paintEvent() uses when it draws it.
double TessarynMenuLevel::entryHeight(const TessarynMenuEntry& entry) const {
    if (std::holds_alternative<TessarynMenuDivider>(entry)) return 9;
    if (std::holds_alternative<TessarynMenuHeader>(entry))
        return 8 + std::ceil(QFontMetricsF(headerFont()).height()) + 4;
    return kRowHeight;
}

// The widths added up here mirror the columns of paintEvent(): 10 px at either end of a row, 24
// for checks, 28 for icons, 22 for the submenu caret. Change both together, or labels get cut
// short. A 100 px label in a level with icons needs 148, plus 12 of inset, which the minimum then
// raises to 200.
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
    // The parent's size limits the panel, so the level must be in its host before it is measured;
    // without a parent the window sets no practical limit. A window 600 px high allows 584, and
    // rows beyond that scroll.
    const QSizeF window = parentWidget() ? QSizeF(parentWidget()->size()) : QSizeF(1e6, 1e6);
    const double maxWidth = clampLowerWins(std::min(560.0, window.width() - 16), 200, 560);
    const double w = clampLowerWins(widest + 2 * kInset, 200, maxWidth);
    const double h = std::min(height + 2 * kInset, std::max(0.0, window.height() - 16));
    return {int(std::ceil(w)) + 2 * kShadowMargin, int(std::ceil(h)) + 2 * kShadowMargin};
}

// In the level's coordinates with the scroll offset taken off: among 36 px rows, the one at index
// 2 with an offset of 10 starts at 6 + 72 - 10 = 68. An index past the end gives a rectangle of
// zero height.
QRectF TessarynMenuLevel::rowRect(std::size_t index) const {
    double y = kShadowMargin + kInset - _scroll;
    for (std::size_t i = 0; i < index && i < _entries.size(); ++i) y += entryHeight(_entries[i]);
    const double h = index < _entries.size() ? entryHeight(_entries[index]) : 0;
    return {double(kShadowMargin + kInset), y, double(width() - 2 * kShadowMargin - 2 * kInset), h};
}

std::optional<std::size_t> TessarynMenuLevel::rowAt(const QPointF& point) const {
    // Rows scrolled under the panel's inset are not there to be hit.
    if (!panelRect().adjusted(0, kInset, 0, -kInset).contains(point)) return std::nullopt;
    for (std::size_t i = 0; i < _entries.size(); ++i)
        if (rowRect(i).contains(point)) return i;
    return std::nullopt;
}

// False for dividers, headers, disabled items and indexes out of range. Callers rely on it before
// they take the entry as an item with std::get, which would throw on the other kinds.
bool TessarynMenuLevel::isFocusable(std::size_t index) const {
    const auto* item = index < _entries.size() ? std::get_if<TessarynMenuItem>(&_entries[index]) : nullptr;
    return item && item->enabled;
}

void TessarynMenuLevel::hoverRow(std::size_t index) {
    if (!isFocusable(index)) return;
    setFocusedRow(index);
    // Restarted on each move over a row with a submenu, so the submenu opens once the pointer has
    // rested for the delay. A plain item closes deeper levels at once, while dividers, headers and
    // disabled rows return above and leave things as they are.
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
        // Otherwise the delay started by hovering would open the same submenu again after the
        // click.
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
    // Revealing may scroll the list, so it comes before the row's rectangle is taken. Adding pos()
    // then turns that rectangle into the parent's coordinates, in which levels are placed.
    revealRow(index);
    const QRectF row = rowRect(index).translated(pos());
    setFocusedRow(index);
    update();
    _controller.openSubmenu(item.submenu, _depth, row);
}

void TessarynMenuLevel::moveFocus(int step) {
    const int n = int(_entries.size());
    if (n == 0) return;
    // Without a focused row the search starts just outside the list, so Down lands on the first
    // row and Up on the last. The modulo wraps both ways: with 4 rows, 3 + 1 gives 0 and 0 - 1
    // gives 3. After n tries without a focusable row the focus stays put.
    int index = _focused ? int(*_focused) : (step < 0 ? n : -1);
    for (int tries = 0; tries < n; ++tries) {
        index = ((index + step) % n + n) % n;
        if (isFocusable(std::size_t(index))) {
            setFocusedRow(std::size_t(index));
            revealRow(std::size_t(index));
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
    // The row under the release is chosen, even if the press was on another one.
    if (const auto row = rowAt(event->position())) tapRow(*row);
}

void TessarynMenuLevel::keyPressEvent(QKeyEvent* event) {
    // The keypad modifier is let through because keypad keys carry it, as arrow keys do on macOS;
    // other modifiers leave the key to the base class.
    if (event->modifiers() & ~Qt::KeypadModifier) {
        QWidget::keyPressEvent(event);
        return;
    }
    switch (event->key()) {
        case Qt::Key_Escape:
            // Escape closes one level at a time: from depth 2 it keeps levels 0 and 1, and at the
            // root it ends the menu. This level is then hidden but not yet deleted, so accepting
            // the event below still works.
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
    const QRectF panel = panelRect();
    const double opening = _opening.value();
    const double scale = 0.96 + 0.04 * opening;
    // The shadow gets the same opacity, scale and origin, so it grows together with the panel.
    if (_shadow) _shadow->setPresentation(opening, scale, _openingOrigin);
    painter.setOpacity(opening);
    if (scale != 1.0) {
        painter.translate(_openingOrigin);
        painter.scale(scale, scale);
        painter.translate(-_openingOrigin);
    }
    BoxDecoration decoration;
    decoration.color = _palette.surface;
    decoration.borderColor = withOpacity(_palette.textFaint, 0.5);
    decoration.borderRadius = 12;
    paintBoxDecoration(painter, panel, decoration);
    painter.setClipPath(roundedBox(panel, 12));
    const QRectF view = panel.adjusted(0, kInset, 0, -kInset);
    if (maxScroll() > 0) {
        // A slim thumb tells that the rows go on.
        const double thumb = std::max(24.0, view.height() * view.height() / (contentHeight() - 2 * kInset));
        const double top = view.top() + (view.height() - thumb) * (_scroll / maxScroll());
        painter.setPen(Qt::NoPen);
        painter.setBrush(argbColor(withOpacity(_palette.textFaint, 0.5)));
        painter.drawRoundedRect(QRectF(panel.right() - 5, top, 3, thumb), 1.5, 1.5);
        // Keeps scrolled rows out of the top and bottom inset; intersecting preserves the rounded
        // clip set above.
        painter.setClipRect(view, Qt::IntersectClip);
    }
    for (std::size_t i = 0; i < _entries.size(); ++i) {
        const QRectF row = rowRect(i);
        if (!row.intersects(view)) continue;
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
        // Also draws the row that has just lost focus while it fades out. The text colours do not
        // fade; they switch at once with the focus.
        if (const double amount = highlightAmount(i); amount > 0) {
            painter.setPen(Qt::NoPen);
            painter.setBrush(argbColor(withOpacity(_palette.accent, amount)));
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
        // x moves right past the left columns and right moves left past the caret and the
        // shortcut; the detail and the label share what remains. In a row from 6 to 194 they start
        // at 16 and 184, and a caret brings right down to 162.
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
            // The detail sits 12 px after the label unless it would pass the right edge; then it
            // slides left and the label is elided. With x = 16, a 100 px label, right = 184 and an
            // 80 px detail, it starts at 104 and leaves the label 76.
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

// The widget that opened the menu owns it: a menu still open when that widget goes goes with it.
TessarynMenuController::TessarynMenuController(QWidget* context, ProviderContainer& container)
    : QObject(context), _context(context), _container(container) {}

// The levels hold a reference to this controller and are not its children, so they are deleted
// here. A level already destroyed elsewhere reads as null, and dismissAll() leaves the list empty.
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
    // The depth is the stack's size before the level is added, which makes it equal to the level's
    // index.
    auto* level = new TessarynMenuLevel(*this, _container, std::move(entries), int(_levels.size()));
    host->insert(level, OverlayLayer::popups);
    level->attachShadow();
    const QSize size = level->sizeHint();
    const QSizeF panel(size.width() - 2 * kShadowMargin, size.height() - 2 * kShadowMargin);
    const MenuPlacement placement = computeMenuPlacement(anchor, panel, QSizeF(host->target()->size()));
    level->setGeometry(int(std::round(placement.offset.x())) - kShadowMargin,
                       int(std::round(placement.offset.y())) - kShadowMargin, size.width(), size.height());
    // Needs the final geometry set just above, since the opening grows from a corner of the panel.
    level->startOpening(placement.alignX, placement.alignY);
    _levels.emplace_back(level);
    level->setFocus(Qt::PopupFocusReason);
    // Presses outside every panel close the menu and still reach what lies beneath.
    std::vector<QPointer<QWidget>> region;
    for (const auto& l : _levels) region.emplace_back(l.data());
    // Watched anew with each level, so that a press in the newest submenu counts as inside.
    _barrier = OverlayHost::watchOutsidePresses(region, [this](QMouseEvent&) { dismissAll(); });
}

void TessarynMenuController::openSubmenu(std::vector<TessarynMenuEntry> entries, int depth, const QRectF& row) {
    // Closes a sibling's submenu first and makes the new level land at depth + 1.
    trimToDepth(depth);
    pushLevel(MenuRectAnchor{row, TessarynMenuAnchor::rightStart}, std::move(entries));
}

// Keeps levels 0 to depth: with three open, depth 0 removes two. Deletion is deferred because the
// call can come from an event handler of a level being removed. The deepest remaining level gets
// the focus, even when nothing was removed.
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
    // Copied before the menu goes and run after it, so the callback finds the menu closed and may
    // open another one.
    const std::function<void()> onSelected = item.onSelected;
    dismissAll();
    if (onSelected) onSelected();
}

void TessarynMenuController::dismissAll() {
    // Later calls do nothing, so closed() is emitted once.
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
    // Posted after the levels' deletions, so they go before the controller they refer to.
    deleteLater();
}

TessarynMenuController* showTessarynMenu(QWidget* context, ProviderContainer& container,
                                         std::vector<TessarynMenuEntry> entries, const QPointF& positionInWindow) {
    // The controller deletes itself after closed(), so a caller that keeps the returned pointer
    // must drop it then.
    auto* controller = new TessarynMenuController(context, container);
    controller->showRoot(positionInWindow, std::move(entries));
    return controller;
}

TessarynMenuController* showTessarynMenuAt(QWidget* button, ProviderContainer& container,
                                           std::vector<TessarynMenuEntry> entries, TessarynMenuAnchor anchor) {
    OverlayHost* host = OverlayHost::of(button);
    // Returns null when there is no overlay host or the button is not visible; otherwise the
    // button's rectangle is mapped into the host target's coordinates, the same ones the placement
    // uses.
    if (!host || !button->isVisible()) return nullptr;
    const QRectF rect(button->mapTo(host->target(), QPoint(0, 0)), QSizeF(button->size()));
    auto* controller = new TessarynMenuController(button, container);
    controller->showRoot(MenuRectAnchor{rect, anchor}, std::move(entries));
    return controller;
}

}  // namespace vd
