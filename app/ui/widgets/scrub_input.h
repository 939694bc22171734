// The inspector's numeric field: drag sideways anywhere on it to scrub the value (a mouse, or
// a trackpad's two-finger pan), double-click to type one. A bar fills in proportion to the value
// within its range.
#pragma once

#include "core/theme/tessaryn_palette.h"
#include "ui/widgets/animated_value.h"
#include "ui/widgets/inline_number_editor.h"
#include "ui/widgets/scrub_drag.h"

#include <QWidget>

#include <functional>
#include <optional>

class QLineEdit;

namespace vd {

class ProviderContainer;

struct ScrubInputOptions {
    QString label;
    double value = 0;
    ScrubRange range;
    int decimals = 0;
    QString unit;
    std::function<void(double)> onChanged;
    bool alwaysShowValue = false;
    std::function<void()> onChangeStart;
    std::function<void(double)> onChangeEnd;
    ScrubLinearDrag linearDrag = ScrubLinearDrag::automatic;
    bool showLabel = false;
};

// The system's natural-scrolling setting: what the system answered at start-up, then the
// inverted flag of the last touchpad scroll.
class TrackpadScrollDirection {
  public:
    static bool naturalScrolling();
    static void remember(bool inverted);
};

class ScrubInput : public QWidget {
    Q_OBJECT
  public:
    ScrubInput(ProviderContainer& container, ScrubInputOptions options, QWidget* parent = nullptr);

    // The owner passes its value after onChanged.
    void setValue(double value);
    double displayValue() const;
    QString formatValue(double value, bool withUnit = true) const;
    bool isEditing() const { return _edit.isOpen(); }
    bool isDragging() const { return _dragging; }
    // The handle's opacity as shown now: it fades to 0.3 while it lies under a text.
    double handleOpacity() const { return _handleOpacity.value(); }
    QLineEdit* editor() const { return _editor; }
    void startEditing();

    // The drag protocol, as the mouse and trackpad handlers drive it.
    void dragStart(bool trackpad);
    void dragUpdate(double dx, bool fine);
    void dragEnd();

  protected:
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    void commitEdit();
    void cancelEdit();
    std::optional<double> progress() const;

    ScrubInputOptions _options;
    TessarynPalette _palette;
    QLineEdit* _editor;
    InlineNumberEditor _edit{nullptr};
    bool _hovered = false;
    bool _dragging = false;
    bool _mouseDown = false;
    double _pressX = 0;
    double _lastX = 0;
    double _dragStartValue = 0;
    double _dragDistance = 0;
    double _dragSign = 1;
    double _trackWidth = 1;
    bool _stepPerPixel = true;
    std::optional<double> _liveValue;
    AnimatedValue _handleOpacity{this, 1.0};
    bool _handlePainted = false;
};

}  // namespace vd
