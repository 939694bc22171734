// The interaction shared by the painted buttons: hovered and pressed count only while enabled
// (a press callback is set and the button is not busy); a press that slides off is cancelled;
// a completed tap calls the callback. Subclasses paint from hot() and down() and the palette.
#pragma once

#include "core/theme/tessaryn_palette.h"

#include <QTimer>
#include <QVariantAnimation>
#include <QWidget>

#include <functional>

namespace vd {

class ProviderContainer;

class TessarynPressable : public QWidget {
    Q_OBJECT
  public:
    void setOnPressed(std::function<void()> onPressed);
    void setBusy(bool busy);

    bool isBusy() const { return _busy; }
    bool isActive() const { return static_cast<bool>(_onPressed) && !_busy; }
    bool isHovered() const { return _hovered; }
    bool isPressed() const { return _pressed; }
    bool hot() const { return _hovered && isActive(); }
    bool down() const { return _pressed && isActive(); }
    const TessarynPalette& palette() const { return _palette; }
    // The press offset, 0 at rest and 1 fully down, animated.
    double pressOffset() const { return _offset; }

  protected:
    TessarynPressable(ProviderContainer& container, std::function<void()> onPressed, QWidget* parent);
    // Whether presses are tracked at all (the toolbar and copy buttons know hovering only).
    void setTracksPress(bool tracks) { _tracksPress = tracks; }
    void setHoverAlwaysCounts(bool always) { _hoverAlwaysCounts = always; }
    // The angle of the spinner while busy.
    double spinnerAngle() const { return _spinnerAngle; }
    // Called on every change of hover, press, busy, callback and palette.
    virtual void stateChanged() {}
    // How long a change of look takes now: 90 ms while down, 140 ms otherwise, and none while
    // a new palette is applied (a theme switch recolours at once).
    int fadeMs() const { return _paletteChanging ? 0 : down() ? 90 : 140; }

    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void hideEvent(QHideEvent* event) override;

  private:
    void refresh();
    void setPressed(bool pressed);

    std::function<void()> _onPressed;
    TessarynPalette _palette;
    bool _busy = false;
    bool _hovered = false;
    bool _pressed = false;
    bool _tracksPress = true;
    bool _hoverAlwaysCounts = false;
    bool _paletteChanging = false;
    double _offset = 0;
    double _spinnerAngle = 0;
    QVariantAnimation _offsetAnimation;
    QTimer _spinner;
};

}  // namespace vd
