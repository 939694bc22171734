// The typed colour fields: hex and R, G, B. They show the colour given to them and, on Enter,
// report the colour typed; leaving a field any other way reports nothing.
#pragma once

#include "core/theme/tessaryn_palette.h"

#include <QLabel>
#include <QLineEdit>
#include <QWidget>

#include <functional>
#include <optional>

namespace vd {

class ProviderContainer;

// A small label over a 24 px monospace field with an optional prefix. Characters the field does
// not take (anything but digits when numeric, else anything but hex digits and "#") are dropped.
class ColorInputField : public QWidget {
    Q_OBJECT
  public:
    ColorInputField(ProviderContainer& container, const QString& label, bool numeric,
                    const std::optional<QString>& prefix, QWidget* parent = nullptr);
    QLineEdit* edit() const { return _edit; }
    // Replaces the text and clears the selection.
    void setText(const QString& text);

    std::function<void(const QString&)> onSubmitted;

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    void restyle();

    bool _numeric;
    QWidget* _box;
    QLineEdit* _edit;
    QLabel* _label;
    QLabel* _prefix = nullptr;
    TessarynPalette _palette;
};

class ColorInputs : public QWidget {
    Q_OBJECT
  public:
    ColorInputs(ProviderContainer& container, uint32_t color, std::function<void(uint32_t)> onColor,
                QWidget* parent = nullptr);
    // Refills the fields when the colour differs (an opacity change alone refills too).
    void setColor(uint32_t color);

    ColorInputField* hexField() const { return _hex; }
    ColorInputField* redField() const { return _r; }
    ColorInputField* greenField() const { return _g; }
    ColorInputField* blueField() const { return _b; }

  private:
    void syncFromColor();
    void submitHex(const QString& text);
    void submitRgb();

    uint32_t _color;
    std::function<void(uint32_t)> _onColor;
    ColorInputField* _hex;
    ColorInputField* _r;
    ColorInputField* _g;
    ColorInputField* _b;
};

}  // namespace vd
