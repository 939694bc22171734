/*
 * Builds an inspector row whose swatch button is pushed to the right end of a holder widget, and
 * finds that button again from the finished row.
 */
#include "ui/color_picker/property_color.h"

#include "ui/color_picker/color_swatch_button.h"

#include <QHBoxLayout>

namespace vd {

PropertyRow* makePropertyColor(ProviderContainer& container, const QString& label, const FillStyle& fill,
                               std::function<void(const FillStyle&)> onChanged,
                               std::function<void(const FillStyle&)> onChangeEnd) {
    auto* holder = new QWidget;
    auto* layout = new QHBoxLayout(holder);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addStretch(1);
    auto* button = new ColorSwatchButton(container, fill, std::move(onChanged), std::move(onChangeEnd));
    layout->addWidget(button);
    auto* row = new PropertyRow(container, label, holder);
    // The row is built around the holder, so it exists only after the button and the anchor has to
    // be set last.
    button->setAnchor(row);
    return row;
}

ColorSwatchButton* propertyColorButton(PropertyRow* row) {
    // The search goes through all levels of children, because the button sits inside the holder.
    return row ? row->findChild<ColorSwatchButton*>() : nullptr;
}

}  // namespace vd
