// The Showcase screen's shortcuts, without stealing keys from text fields. An ordered table of
// activators; the first that accepts a key press (exact modifiers, repeats too) decides. While a
// text field has focus only the plain Escape binding runs. A press anywhere inside the component
// but outside the focused text field takes keyboard focus back, so the shortcuts work again
// (fields that commit on focus loss commit then).
#pragma once

#include <QWidget>

#include <functional>
#include <vector>

class QKeyEvent;

namespace vd {

// One trigger key and the exact state of Control, Shift, Alt and Meta; Num Lock is ignored.
struct ShowcaseKeyActivator {
    int key = 0;
    Qt::KeyboardModifiers modifiers = Qt::NoModifier;

    bool accepts(int pressedKey, Qt::KeyboardModifiers pressed) const;
    bool isPlainEscape() const { return key == Qt::Key_Escape && modifiers == Qt::NoModifier; }
};

struct ShowcaseKeyBinding {
    ShowcaseKeyActivator activator;
    std::function<void()> action;
};

class ShowcaseKeyBindings : public QWidget {
    Q_OBJECT
  public:
    ShowcaseKeyBindings(std::vector<ShowcaseKeyBinding> bindings, QWidget* child, QWidget* parent = nullptr);
    ~ShowcaseKeyBindings() override;

    // The next key press uses the new table.
    void setBindings(std::vector<ShowcaseKeyBinding> bindings);
    // Handled: an action ran.
    bool handleKey(int key, Qt::KeyboardModifiers modifiers);

  protected:
    void keyPressEvent(QKeyEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void showEvent(QShowEvent* event) override;

  private:
    bool insideFocusedField(const QPoint& globalPosition) const;

    std::vector<ShowcaseKeyBinding> _bindings;
    bool _askedForFocus = false;
};

}  // namespace vd
