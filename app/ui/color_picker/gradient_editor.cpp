/*
 * Lets the user edit a gradient through a stop bar, type tabs, number inputs, a row for the
 * selected stop and a preset list. An edit goes out as a whole new gradient through change() to
 * onChanged; after construction _gradient is replaced only in setGradient(), so the owner has to
 * hand the accepted value back for the controls to follow. onChangeEnd marks the end of an edit,
 * such as a finished drag or a single click. The selected stop and the open state of the presets
 * live here and are not part of the gradient.
 */
#include "ui/color_picker/gradient_editor.h"

#include "ui/color_picker/color_swatches.h"
#include "ui/color_picker/eyedropper_pick_button.h"
#include "ui/color_picker/gradient_edits.h"
#include "ui/color_picker/gradient_preset_palette.h"
#include "ui/color_picker/gradient_stop_bar.h"
#include "ui/color_picker/palette_text.h"
#include "ui/color_picker/segment_tabs.h"
#include "ui/widgets/scrub_input.h"

#include <QHBoxLayout>
#include <QVBoxLayout>

#include <numbers>

namespace vd {

namespace {

constexpr char32_t kCrossGlyph = 0xE4F6;

// The tab order must match the numeric order of GradientType, since the tab handler casts the
// index straight back.
int typeIndex(GradientType type) {
    return static_cast<int>(type);
}

}  // namespace

GradientEditor::GradientEditor(ProviderContainer& container, GradientFill gradient, QWidget* parent)
    : QWidget(parent), _container(container), _gradient(std::move(gradient)) {
    setFixedWidth(240);
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);

    _stopBar = new GradientStopBar(container, _gradient.stops, _selectedIndex, this);
    _stopBar->onChanged = [this](std::vector<GradientStop> stops) { change(_gradient.copyWith(std::nullopt, stops)); };
    // Selecting a stop is not an edit, so only the bar and the stop row refresh and onChanged is
    // not called.
    _stopBar->onSelect = [this](int index) {
        _selectedIndex = index;
        _stopBar->setStops(_gradient.stops, _selectedIndex);
        rebuildStopRow();
    };
    _stopBar->onChangeEnd = [this] {
        if (onChangeEnd) onChangeEnd();
    };
    column->addWidget(_stopBar);
    column->addSpacing(10);

    _types = new SegmentTabs(container, {"Linear", "Radial", "Sweep"}, typeIndex(_gradient.type), SegmentTabsStyle{},
                             [this](int index) {
                                 change(_gradient.copyWith(static_cast<GradientType>(index)));
                                 if (onChangeEnd) onChangeEnd();
                             });
    column->addWidget(_types);
    column->addSpacing(8);

    _paramBox = new QWidget(this);
    new QVBoxLayout(_paramBox);
    _paramBox->layout()->setContentsMargins(0, 0, 0, 0);
    _paramBox->layout()->setSpacing(4);
    column->addWidget(_paramBox);
    column->addSpacing(4 + 8);
    column->addWidget(
        new PaletteText(container, "SELECTED STOP", 9, 600, 1, [](const auto& p) { return p.textMuted; }));
    column->addSpacing(6);
    _stopRow = new QWidget(this);
    new QHBoxLayout(_stopRow);
    _stopRow->layout()->setContentsMargins(0, 0, 0, 0);
    _stopRow->layout()->setSpacing(0);
    column->addWidget(_stopRow);
    column->addSpacing(10);

    _presets = new GradientPresetPalette(
        container, _gradient, _showPresets,
        [this] {
            _showPresets = !_showPresets;
            _presets->setCurrent(_gradient, _showPresets);
        },
        [this](const GradientFill& chosen) {
            // Set before change(), because the owner may answer at once with setGradient(), which
            // builds the stop row from this index.
            _selectedIndex = 0;
            change(chosen);
            if (onChangeEnd) onChangeEnd();
        });
    column->addWidget(_presets);
    rebuildParameters();
    rebuildStopRow();
}

// The row is rebuilt because the eyedropper button exists only while a callback is set.
void GradientEditor::setOnPickStopColor(std::function<void(int)> onPick) {
    _onPickStopColor = std::move(onPick);
    rebuildStopRow();
}

void GradientEditor::change(const GradientFill& gradient) {
    if (onChanged) onChanged(gradient);
}

// Takes the owner's value and refreshes the controls. Differences in type and stop count are noted
// before _gradient is overwritten, since they decide between rebuilding inputs and updating them
// in place.
void GradientEditor::setGradient(const GradientFill& gradient) {
    const bool typeChanged = gradient.type != _gradient.type;
    const bool stopCountChanged = gradient.stops.size() != _gradient.stops.size();
    _gradient = gradient;
    // Keeps the selection on an existing stop: with index 2 and a new gradient of two stops it
    // becomes 1; with no stops it is 0.
    if (_selectedIndex >= static_cast<int>(_gradient.stops.size()))
        _selectedIndex = std::max(0, static_cast<int>(_gradient.stops.size()) - 1);
    _stopBar->setStops(_gradient.stops, _selectedIndex);
    _types->setSelected(typeIndex(_gradient.type));
    if (typeChanged) {
        rebuildParameters();
    } else {
        // Values in the order rebuildParameters made the inputs.
        std::vector<double> values;
        if (_gradient.type == GradientType::linear) {
            values = {angleDegreesShown(_gradient.angle)};
        } else {
            values = {_gradient.center.x() * 100, _gradient.center.y() * 100};
            if (_gradient.type == GradientType::radial) values.push_back(_gradient.radius * 100);
        }
        for (size_t i = 0; i < values.size() && i < _params.size(); ++i) _params[i]->setValue(values[i]);
    }
    // While Pos is dragged and the stop count is unchanged, the row is left alone, as the dragged
    // input is where the change comes from.
    if (stopCountChanged || !_position || _position->isDragging() == false) rebuildStopRow();
    _presets->setCurrent(_gradient, _showPresets);
}

void GradientEditor::rebuildParameters() {
    for (auto* input : _params) {
        input->hide();
        input->deleteLater();
    }
    _params.clear();
    // Each edit reads _gradient when the value changes, not when the input is made, so a new
    // Center X is combined with the current Center Y.
    auto add = [this](const QString& label, double value, double min, double max, const QString& unit,
                      std::function<GradientFill(double)> edit) {
        ScrubInputOptions options;
        options.label = label;
        options.showLabel = true;
        options.value = value;
        options.range = ScrubRange{min, max, 1};
        options.decimals = 0;
        options.unit = unit;
        options.onChanged = [this, edit](double v) { change(edit(v)); };
        options.onChangeEnd = [this](double) {
            if (onChangeEnd) onChangeEnd();
        };
        auto* input = new ScrubInput(_container, options, _paramBox);
        _paramBox->layout()->addWidget(input);
        _params.push_back(input);
    };
    if (_gradient.type == GradientType::linear) {
        // The input works in degrees and the gradient in radians: 90 becomes about 1.5708.
        add("Angle", angleDegreesShown(_gradient.angle), 0, 360, QString::fromUtf8("\u00B0"),
            [this](double v) { return _gradient.copyWith(std::nullopt, std::nullopt, v * std::numbers::pi / 180); });
        return;
    }
    add("Center X", _gradient.center.x() * 100, 0, 100, "%", [this](double v) {
        return _gradient.copyWith(std::nullopt, std::nullopt, std::nullopt, QPointF(v / 100, _gradient.center.y()));
    });
    add("Center Y", _gradient.center.y() * 100, 0, 100, "%", [this](double v) {
        return _gradient.copyWith(std::nullopt, std::nullopt, std::nullopt, QPointF(_gradient.center.x(), v / 100));
    });
    // Sweep has only a center. The radius is a fraction shown in percent, 0.5 as 50, and the
    // input's lower bound of 1 keeps it above zero.
    if (_gradient.type == GradientType::radial)
        add("Radius", _gradient.radius * 100, 1, 200, "%", [this](double v) {
            return _gradient.copyWith(std::nullopt, std::nullopt, std::nullopt, std::nullopt, v / 100);
        });
}

// Builds the row for the selected stop from scratch; with no stops the row stays as it was.
void GradientEditor::rebuildStopRow() {
    if (_gradient.stops.empty()) return;
    const GradientStop stop = _gradient.stops[std::clamp<size_t>(_selectedIndex, 0, _gradient.stops.size() - 1)];
    // A drag on the position input must keep its widget: only its value follows.
    if (_position && _position->isDragging()) {
        _position->setValue(stop.position * 100);
        return;
    }
    QLayout* row = _stopRow->layout();
    while (QLayoutItem* item = row->takeAt(0)) {
        // takeAt() hands over the layout item but not its widget, which needs its own deletion.
        // That is deferred because the delete glyph's own tap can lead here.
        if (QWidget* w = item->widget()) {
            w->hide();
            w->deleteLater();
        }
        delete item;
    }
    _eyedropper = nullptr;
    _delete = nullptr;
    if (_onPickStopColor) {
        _eyedropper = new EyedropperPickButton(_container, [this] {
            if (_onPickStopColor) _onPickStopColor(_selectedIndex);
        });
        row->addWidget(_eyedropper);
        static_cast<QHBoxLayout*>(row)->addSpacing(4);
    }
    _stopSwatch = new FillSwatch(_container, SolidFill{stop.color}, false, 24, 8, [this] {
        if (onEditStopColor && _selectedIndex < static_cast<int>(_gradient.stops.size()))
            onEditStopColor(_selectedIndex, _gradient.stops[_selectedIndex].color);
    });
    row->addWidget(_stopSwatch);
    static_cast<QHBoxLayout*>(row)->addSpacing(6);
    ScrubInputOptions options;
    options.label = "Pos";
    options.showLabel = true;
    options.value = stop.position * 100;
    options.range = ScrubRange{0.0, 100.0, 1};
    options.unit = "%";
    options.onChanged = [this](double v) {
        auto stops = _gradient.stops;
        if (_selectedIndex >= static_cast<int>(stops.size())) return;
        // Changes the position without sorting the stops, so _selectedIndex still means the
        // dragged stop; 37 is stored as 0.37.
        stops[_selectedIndex] = stops[_selectedIndex].copyWith(std::nullopt, v / 100);
        change(_gradient.copyWith(std::nullopt, stops));
    };
    options.onChangeEnd = [this](double) {
        if (onChangeEnd) onChangeEnd();
    };
    _position = new ScrubInput(_container, options);
    static_cast<QHBoxLayout*>(row)->addWidget(_position, 1);
    // The glyph appears only from three stops up, so using it leaves at least two.
    if (_gradient.stops.size() > 2) {
        static_cast<QHBoxLayout*>(row)->addSpacing(4);
        auto* remove = new PaletteGlyph(_container, kCrossGlyph, 14, [](const auto& p) { return p.textMuted; });
        remove->setFixedSize(24, 24);
        remove->onTap = [this] { deleteSelectedStop(); };
        _delete = remove;
        row->addWidget(remove);
    }
}

// Works on a copy: removeStop() gives the index to select next, or nothing, which ends the
// deletion here. The selection is updated before change() so that a setGradient() made in answer
// uses the new index.
void GradientEditor::deleteSelectedStop() {
    auto stops = _gradient.stops;
    const auto select = removeStop(stops, _selectedIndex);
    if (!select) return;
    _selectedIndex = *select;
    change(_gradient.copyWith(std::nullopt, stops));
    if (onChangeEnd) onChangeEnd();
}

}  // namespace vd
