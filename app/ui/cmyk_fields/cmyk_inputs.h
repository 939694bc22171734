// The four CMYK fields of a colour through one profile's transform, and the out-of-gamut warning
// whose click applies the closest printable colour.
#pragma once

#include <QWidget>

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>

namespace vd {

class CmykTransform;
class ColorInputField;
class GamutWarningButton;
class ProviderContainer;

class CmykInputs : public QWidget {
    Q_OBJECT
  public:
    CmykInputs(ProviderContainer& container, uint32_t color, std::shared_ptr<CmykTransform> transform,
               std::function<void(uint32_t)> onColor, QWidget* parent = nullptr);

    // Keeps the typed numbers when the colour is the one they just produced (or unchanged);
    // otherwise refills them from the colour.
    void setColor(uint32_t color);

    ColorInputField* field(int ink) const { return _fields[ink]; }
    GamutWarningButton* gamutWarning() const { return _warning; }

  private:
    void syncFromColor();
    void checkGamut();
    void submit();

    ProviderContainer& _container;
    uint32_t _color;
    std::shared_ptr<CmykTransform> _transform;
    std::function<void(uint32_t)> _onColor;
    ColorInputField* _fields[4] = {};
    GamutWarningButton* _warning = nullptr;
    uint32_t _printable = 0;
    std::optional<uint32_t> _lastSubmittedArgb;
};

// A 20 px warning glyph in the palette's yellow with its tooltip below.
class GamutWarningButton : public QWidget {
    Q_OBJECT
  public:
    GamutWarningButton(ProviderContainer& container, std::function<void()> onTap, QWidget* parent = nullptr);

  protected:
    void paintEvent(QPaintEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

  private:
    std::function<void()> _onTap;
    uint32_t _yellow = 0;
};

}  // namespace vd
