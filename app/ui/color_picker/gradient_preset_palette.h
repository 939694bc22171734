// The lower part of the gradient editor: recent gradients, the saved library (with saving and
// removing) and the built-in presets.
#pragma once

#include "core/fill/gradient_fill.h"
#include "state/library/gradient_library.h"

#include <QWidget>

#include <functional>

namespace vd {

class ProviderContainer;
class FillSwatch;

class GradientPresetPalette : public QWidget {
    Q_OBJECT
  public:
    GradientPresetPalette(ProviderContainer& container, GradientFill current, bool presetsOpen,
                          std::function<void()> onTogglePresets, std::function<void(const GradientFill&)> onSelect,
                          QWidget* parent = nullptr);
    void setCurrent(const GradientFill& current, bool presetsOpen);

    // For the callers that look: the swatches of each section, and the add button.
    std::vector<FillSwatch*> recentSwatches() const { return _recent; }
    std::vector<FillSwatch*> savedSwatches() const { return _saved; }
    std::vector<FillSwatch*> presetSwatches() const { return _presets; }
    QWidget* addButton() const { return _add; }
    QWidget* presetsHeader() const { return _presetsHeader; }

  private:
    void rebuild();

    ProviderContainer& _container;
    GradientFill _current;
    bool _presetsOpen;
    std::function<void()> _onTogglePresets;
    std::function<void(const GradientFill&)> _onSelect;
    std::vector<GradientFill> _recentGradients;
    std::vector<GradientLibraryEntry> _library;
    QWidget* _body = nullptr;
    std::vector<FillSwatch*> _recent, _saved, _presets;
    QWidget* _add = nullptr;
    QWidget* _presetsHeader = nullptr;
};

}  // namespace vd
