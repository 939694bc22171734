// The heading of a group of swatches, and the studio background presets as labelled groups.
#pragma once

#include "core/theme/tessaryn_palette.h"
#include "core/fill/fill_style.h"

#include <QLabel>
#include <QWidget>

#include <functional>
#include <optional>
#include <vector>

namespace vd {

class FillSwatch;
class ProviderContainer;

// Its text upper-cased, size 9, weight 700, letter spacing 0.5, in the palette's label colour.
class PresetSectionLabel : public QLabel {
    Q_OBJECT
  public:
    PresetSectionLabel(const QString& text, const TessarynPalette& palette, QWidget* parent = nullptr);
};

// Each group of studio background presets in order: the group name, then a wrapping row of
// swatches (spacing 8) labelled with the preset names; a swatch is selected when `current`
// equals its fill, and tapping it hands the fill to onFill.
class PresetSwatchGrid : public QWidget {
    Q_OBJECT
  public:
    PresetSwatchGrid(ProviderContainer& container, std::function<void(const FillStyle&)> onFill,
                     std::optional<FillStyle> current, int size, int wrapWidth, QWidget* parent = nullptr);
    const std::vector<FillSwatch*>& swatches() const { return _swatches; }

  private:
    std::vector<FillSwatch*> _swatches;
};

}  // namespace vd
