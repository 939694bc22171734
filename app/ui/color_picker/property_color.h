// The inspector row of a fill: a label and, at the right, the colour swatch button, whose
// picker opens beside the whole row.
#pragma once

#include "core/fill/fill_style.h"
#include "ui/widgets/property/property_row.h"

#include <functional>

namespace vd {

class ColorSwatchButton;

PropertyRow* makePropertyColor(ProviderContainer& container, const QString& label, const FillStyle& fill,
                               std::function<void(const FillStyle&)> onChanged,
                               std::function<void(const FillStyle&)> onChangeEnd = {});

// The swatch button of a row made by makePropertyColor.
ColorSwatchButton* propertyColorButton(PropertyRow* row);

}  // namespace vd
