#include "ui/showcase/screen/showcase_key_bindings.h"

#include "core/utils/text_input_focus.h"

#include <QApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QTimer>
#include <QVBoxLayout>

namespace vd {
namespace {

constexpr Qt::KeyboardModifiers kCounted = Qt::ControlModifier | Qt::ShiftModifier | Qt::AltModifier | Qt::MetaModifier;

}  // namespace

bool ShowcaseKeyActivator::accepts(int pressedKey, Qt::KeyboardModifiers pressed) const {
    // Qt reports Shift+Tab as Backtab; no binding here uses either.
    return pressedKey == key && (pressed & kCounted) == (modifiers & kCounted);
}

ShowcaseKeyBindings::ShowcaseKeyBindings(std::vector<ShowcaseKeyBinding> bindings, QWidget* child, QWidget* parent)
    : QWidget(parent), _bindings(std::move(bindings)) {
    setObjectName(QStringLiteral("showcase-keys"));
    // Takes focus by click or by code, never by Tab.
    setFocusPolicy(Qt::ClickFocus);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    if (child) layout->addWidget(child);
    // Watches presses without taking them from the widgets under the pointer.
    qApp->installEventFilter(this);
}

ShowcaseKeyBindings::~ShowcaseKeyBindings() {
    qApp->removeEventFilter(this);
}

void ShowcaseKeyBindings::setBindings(std::vector<ShowcaseKeyBinding> bindings) {
    _bindings = std::move(bindings);
}

bool ShowcaseKeyBindings::handleKey(int key, Qt::KeyboardModifiers modifiers) {
    for (const ShowcaseKeyBinding& binding : _bindings) {
        if (!binding.activator.accepts(key, modifiers)) continue;
        // Only the first accepting binding is considered.
        if (!binding.activator.isPlainEscape() && isTextInputFocused()) return false;
        // A copy: the action may swap the table.
        const std::function<void()> action = binding.action;
        if (action) action();
        return true;
    }
    return false;
}

void ShowcaseKeyBindings::keyPressEvent(QKeyEvent* event) {
    // Reached from our own focus, or bubbled up from a focused descendant that left it unhandled.
    if (handleKey(event->key(), event->modifiers()))
        event->accept();
    else
        QWidget::keyPressEvent(event);
}

void ShowcaseKeyBindings::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    if (_askedForFocus) return;
    _askedForFocus = true;
    QTimer::singleShot(0, this, [this] {
        if (isVisible()) setFocus(Qt::OtherFocusReason);
    });
}

bool ShowcaseKeyBindings::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::MouseButtonPress && watched->isWidgetType()) {
        auto* widget = static_cast<QWidget*>(watched);
        if (widget->window() == window() && (widget == this || isAncestorOf(widget))) {
            const QPoint global = static_cast<QMouseEvent*>(event)->globalPosition().toPoint();
            if (!insideFocusedField(global) && QApplication::focusWidget() != this) setFocus(Qt::MouseFocusReason);
        }
    }
    return QWidget::eventFilter(watched, event);
}

bool ShowcaseKeyBindings::insideFocusedField(const QPoint& globalPosition) const {
    if (!isTextInputFocused()) return false;
    const QWidget* focused = QApplication::focusWidget();
    if (!focused || !focused->isVisible()) return false;
    return QRect(focused->mapToGlobal(QPoint(0, 0)), focused->size()).contains(globalPosition);
}

}  // namespace vd
