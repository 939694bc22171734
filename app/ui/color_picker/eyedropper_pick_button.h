// The eyedropper button: accent while any pick from the canvas is armed. A press first takes
// the keyboard focus away from a field inside the popover, so a half-typed value is not
// submitted over the picked colour.
#pragma once

#include "core/theme/tessaryn_palette.h"

#include <QWidget>

#include <functional>

namespace vd {

class ProviderContainer;

class EyedropperPickButton : public QWidget {
    Q_OBJECT
  public:
    static constexpr char32_t glyph = 0xE568;

    EyedropperPickButton(ProviderContainer& container, std::function<void()> onPressed, QWidget* parent = nullptr);
    bool armed() const { return _armed; }

  protected:
    void mouseReleaseEvent(QMouseEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

  private:
    std::function<void()> _onPressed;
    TessarynPalette _palette;
    bool _armed = false;
};

}  // namespace vd
