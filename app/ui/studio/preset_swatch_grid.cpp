/*
 * Builds a column of labelled swatch groups from the studio background presets, entirely in the
 * constructor. The palette, the selected fill and the wrap width are read once there, so later
 * changes to them do not reach a grid already built. Taps bypass the grid: each swatch holds its
 * own copy of the callback and its fill.
 */
#include "ui/studio/preset_swatch_grid.h"

#include "core/constants/studio_background_presets.h"
#include "core/theme/app_theme_notifier.h"
#include "framework/providers/providers.h"
#include "ui/color_picker/color_swatches.h"
#include "ui/widgets/control_font.h"

#include <QVBoxLayout>

namespace vd {

PresetSectionLabel::PresetSectionLabel(const QString& text, const TessarynPalette& palette, QWidget* parent)
    : QLabel(text.toUpper(), parent) {
    setFont(controlFont(9, 700, 0.5));
    setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    // The label colour of property rows: textMuted reads 4.46:1 on Carbon's surface at this small size.
    QPalette colours = this->palette();
    // Only the text role changes; the other roles stay as the label had them.
    colours.setColor(QPalette::WindowText, QColor::fromRgba(palette.textSecondary));
    setPalette(colours);
}

PresetSwatchGrid::PresetSwatchGrid(ProviderContainer& container, std::function<void(const FillStyle&)> onFill,
                                   std::optional<FillStyle> current, int size, int wrapWidth, QWidget* parent)
    : QWidget(parent) {
    const TessarynPalette palette = container.read(tessarynPaletteProvider);
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    bool first = true;
    for (const auto& [group, presets] : StudioBackgroundPresets::grouped()) {
        // The gap goes between groups only, so the first heading sits flush with the top.
        if (!first) column->addSpacing(12);
        first = false;
        column->addWidget(new PresetSectionLabel(QString::fromStdString(group), palette));
        column->addSpacing(6);
        auto* row = new SwatchWrap(8, 8, wrapWidth);
        for (const StudioBackgroundPreset& preset : presets) {
            const FillStyle fill = preset.fill;
            // With no current fill, no swatch is selected. The lambda copies onFill and fill
            // because both go out of scope before a tap.
            auto* swatch =
                new FillSwatch(container, fill, current && *current == fill, size, 8, [onFill, fill] { onFill(fill); });
            swatch->setToolTip(QString::fromStdString(preset.name));
            swatch->setAccessibleName(QString::fromStdString(preset.name));
            row->add(swatch);
            _swatches.push_back(swatch);
        }
        column->addWidget(row);
    }
}

}  // namespace vd
