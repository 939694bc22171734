// Edits one gradient: the stop bar, the type, the parameters of that type, the selected stop's
// colour and position, and the preset palette. It keeps only the selected stop and whether the
// presets are open; every edit goes to the owner, which passes the new gradient back.
#pragma once

#include "core/fill/gradient_fill.h"

#include <QWidget>

#include <functional>

namespace vd {

class ProviderContainer;
class GradientStopBar;
class GradientPresetPalette;
class ScrubInput;
class SegmentTabs;
class FillSwatch;

class GradientEditor : public QWidget {
    Q_OBJECT
  public:
    GradientEditor(ProviderContainer& container, GradientFill gradient, QWidget* parent = nullptr);
    void setGradient(const GradientFill& gradient);
    int selectedIndex() const { return _selectedIndex; }
    // Set before the editor is shown: with it, an eyedropper button sits in the selected-stop row.
    void setOnPickStopColor(std::function<void(int)> onPick);

    std::function<void(const GradientFill&)> onChanged;
    std::function<void()> onChangeEnd;
    std::function<void(int, uint32_t)> onEditStopColor;

    GradientStopBar* stopBar() const { return _stopBar; }
    SegmentTabs* typeSelector() const { return _types; }
    // The parameter inputs of the current type, in order.
    const std::vector<ScrubInput*>& parameterInputs() const { return _params; }
    ScrubInput* positionInput() const { return _position; }
    QWidget* stopSwatch() const { return _stopSwatch; }
    QWidget* deleteButton() const { return _delete; }
    QWidget* eyedropperButton() const { return _eyedropper; }
    GradientPresetPalette* presetPalette() const { return _presets; }

  private:
    void rebuildParameters();
    void rebuildStopRow();
    void change(const GradientFill& gradient);
    void deleteSelectedStop();

    ProviderContainer& _container;
    GradientFill _gradient;
    int _selectedIndex = 0;
    bool _showPresets = true;
    std::function<void(int)> _onPickStopColor;
    GradientStopBar* _stopBar;
    SegmentTabs* _types;
    QWidget* _paramBox;
    std::vector<ScrubInput*> _params;
    QWidget* _stopRow;
    ScrubInput* _position = nullptr;
    QWidget* _stopSwatch = nullptr;
    QWidget* _delete = nullptr;
    QWidget* _eyedropper = nullptr;
    GradientPresetPalette* _presets;
};

}  // namespace vd
