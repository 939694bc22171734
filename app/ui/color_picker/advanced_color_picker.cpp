/*
 * Edits a fill as a solid colour, a gradient or one stop of a gradient, and reports it both while
 * it changes and when an edit ends. The colour controls share one colour, _hsv with _alpha, which
 * refreshControls() hands to those that exist. A change of view rebuilds the whole body from that
 * state, so the state has to be set before rebuildBody() is called. Drags report live and commit
 * at the end, while typed values and swatches do both at once. A commit also records the fill
 * among the recent ones.
 */
#include "ui/color_picker/advanced_color_picker.h"

#include "framework/values/argb.h"
#include "state/library/recent_fills.h"
#include "ui/color_picker/cmyk_fields_seam.h"
#include "ui/color_picker/color_drag_controls.h"
#include "ui/color_picker/color_inputs.h"
#include "ui/color_picker/color_swatches.h"
#include "ui/color_picker/eyedropper_pick_button.h"
#include "ui/color_picker/gradient_editor.h"
#include "ui/color_picker/gradient_edits.h"
#include "ui/color_picker/palette_text.h"
#include "ui/color_picker/segment_tabs.h"
#include "ui/widgets/tessaryn_popover.h"

#include <QHBoxLayout>
#include <QMouseEvent>
#include <QVBoxLayout>

namespace vd {

namespace {

constexpr char32_t kBackArrowGlyph = 0xE058;

// Two solid fills are compared by colour alone, and other pairs in full. setFill() uses this to
// leave the body in place when nothing it shows has changed.
bool sameInput(const FillStyle& a, const FillStyle& b) {
    if (a.isSolid() && b.isSolid()) return a.solid()->color == b.solid()->color;
    return a == b;
}

// The back row of the stop colour editor: one tap target over glyph and text.
class BackRow : public QWidget {
  public:
    BackRow(ProviderContainer& container, std::function<void()> onTap) : _onTap(std::move(onTap)) {
        auto* row = new QHBoxLayout(this);
        row->setContentsMargins(0, 0, 0, 0);
        row->setSpacing(6);
        row->addWidget(new PaletteGlyph(container, kBackArrowGlyph, 16, [](const auto& p) { return p.textMuted; }));
        row->addWidget(
            new PaletteText(container, "Back to gradient", 11, 500, 0, [](const auto& p) { return p.textMuted; }));
        row->addStretch(1);
    }

  protected:
    void mouseReleaseEvent(QMouseEvent* event) override {
        if (event->button() == Qt::LeftButton && _onTap) _onTap();
    }

  private:
    std::function<void()> _onTap;
};

}  // namespace

AdvancedColorPicker::AdvancedColorPicker(ProviderContainer& container, FillStyle fill,
                                         std::function<void(const FillStyle&)> onChanged,
                                         std::function<void(const FillStyle&)> onChangeEnd,
                                         std::function<void(std::optional<int>)> onPickFromCanvas, QWidget* parent)
    : QWidget(parent),
      _container(container),
      _fill(std::move(fill)),
      _onChanged(std::move(onChanged)),
      _onChangeEnd(std::move(onChangeEnd)),
      _onPickFromCanvas(std::move(onPickFromCanvas)) {
    setFixedWidth(pickerWidth);
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    column->addWidget(new TessarynPopoverDragHandle(container, this));
    // Has to come first, because rebuildBody() builds its controls from the mode, gradient and
    // colour set here.
    initFromFill(_fill);
    rebuildBody();
}

// The HSV part is made opaque before the opacity is applied, so _alpha alone decides how
// transparent the result is.
uint32_t AdvancedColorPicker::currentColor() const {
    return argbWithOpacity(_hsv.copyWith(1.0).toArgb(), _alpha);
}

void AdvancedColorPicker::initFromFill(const FillStyle& fill) {
    if (const SolidFill* solid = fill.solid()) {
        _isGradientMode = false;
        _hsv = HsvColor::fromArgb(solid->color);
        _alpha = argbAlpha(solid->color) / 255.0;
        // Gives _gradient a usable value in solid mode too, derived from the fill's own colour.
        _gradient = defaultGradientFrom(solid->color);
        return;
    }
    _isGradientMode = true;
    // A fill that is not solid is taken to be a gradient, so gradient() must not be null here.
    _gradient = *fill.gradient();
    // A gradient without stops leaves the controls on the colour they had.
    if (_gradient.stops.empty()) return;
    // While a stop's colour is open, the controls follow that stop: a canvas pick for it
    // arrives as a new gradient, and seeding from the first stop would let the next drag write
    // a colour derived from another stop into the edited one.
    size_t seed = 0;
    if (_editingStop && *_editingStop >= 0 && *_editingStop < static_cast<int>(_gradient.stops.size()))
        seed = static_cast<size_t>(*_editingStop);
    const uint32_t color = _gradient.stops[seed].color;
    _hsv = HsvColor::fromArgb(color);
    _alpha = argbAlpha(color) / 255.0;
}

void AdvancedColorPicker::setFill(const FillStyle& fill) {
    if (sameInput(fill, _fill)) return;
    _fill = fill;
    // An open stop is closed when the new fill no longer has it: with stop 2 open, a gradient of
    // two stops (0 and 1) returns to the gradient view, while one of three stops keeps it open.
    // This has to precede initFromFill(), which seeds the controls from the open stop.
    if (_editingStop && (!fill.isGradient() || *_editingStop >= static_cast<int>(fill.gradient()->stops.size())))
        _editingStop.reset();
    initFromFill(fill);
    rebuildBody();
}

void AdvancedColorPicker::rebuildBody() {
    // A rebuild can be started by a control inside the old body, such as a mode tab or the back
    // row, whose handler is still running. The body is therefore only hidden now and deleted
    // later.
    if (_body) {
        _body->hide();
        _body->deleteLater();
    }
    // These controls belong to the old body. The view built next sets the ones it has, and the
    // others stay null so that refreshControls() passes over them.
    _tabs = nullptr;
    _sv = nullptr;
    _hue = nullptr;
    _opacity = nullptr;
    _inputs = nullptr;
    _recents = nullptr;
    _presets = nullptr;
    _editor = nullptr;
    _back = nullptr;
    _eyedropper = nullptr;
    _cmykSlot = nullptr;
    // An open stop takes precedence over the mode, and its view has no mode tabs: the way out is
    // the back row.
    if (_editingStop) {
        _body = buildStopColorEditor();
    } else {
        _body = new QWidget(this);
        auto* column = new QVBoxLayout(_body);
        column->setContentsMargins(0, 0, 0, 0);
        column->setSpacing(0);
        column->addWidget(buildModeTabs());
        column->addSpacing(10);
        column->addWidget(_isGradientMode ? buildGradientMode() : buildSolidMode());
    }
    layout()->addWidget(_body);
    _body->show();
}

QWidget* AdvancedColorPicker::buildModeTabs() {
    SegmentTabsStyle style;
    style.height = 32;
    style.barFill = true;
    style.margin = 2;
    style.selectedWeight = 600;
    style.idleWeight = 400;
    _tabs = new SegmentTabs(_container, {"Solid", "Gradient"}, _isGradientMode ? 1 : 0, style,
                            [this](int index) { switchMode(index == 1); });
    return _tabs;
}

// Builds the controls that the solid view and the stop view share; the views differ only in the
// callbacks they pass. A dragged control first stores its part of the colour and refreshes the
// others, and only then calls onLive, so that the callback finds the new colour in currentColor().
void AdvancedColorPicker::addColorControls(QVBoxLayout* column, std::function<void()> onLive,
                                           std::function<void()> onEnd, std::function<void(uint32_t)> onSubmitted,
                                           std::optional<int> pickStop) {
    _sv = new SaturationValueRect(_hsv);
    _sv->onChanged = [this, onLive](const HsvColor& hsv) {
        setHsv(hsv);
        onLive();
    };
    _sv->onChangeEnd = onEnd;
    column->addWidget(_sv);
    column->addSpacing(10);
    _hue = new HueBar(_hsv.hue);
    _hue->onChanged = [this, onLive](double hue) {
        // Changes the hue of the stored HSV colour instead of going through RGB, where a grey or
        // black would lose its hue and the bar would jump.
        setHsv(_hsv.copyWith(std::nullopt, hue));
        onLive();
    };
    _hue->onChangeEnd = onEnd;
    column->addWidget(_hue);
    column->addSpacing(8);
    _opacity = new OpacityBar(_container, _hsv.copyWith(1.0).toArgb(), _alpha);
    _opacity->onChanged = [this, onLive](double opacity) {
        _alpha = opacity;
        refreshControls();
        onLive();
    };
    _opacity->onChangeEnd = onEnd;
    column->addWidget(_opacity);
    column->addSpacing(10);
    auto* row = new QHBoxLayout;
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(0);
    // Without a canvas handler there is no eyedropper and the inputs take the whole row. The
    // button keeps its own copy of pickStop, so it reports the stop it was built for, or none in
    // the solid view.
    if (_onPickFromCanvas) {
        _eyedropper = new EyedropperPickButton(_container, [this, pickStop] {
            if (_onPickFromCanvas) _onPickFromCanvas(pickStop);
        });
        row->addWidget(_eyedropper, 0, Qt::AlignBottom);
        row->addSpacing(4);
    }
    _inputs = new ColorInputs(_container, currentColor(), std::move(onSubmitted));
    row->addWidget(_inputs, 1);
    column->addLayout(row);
}

QWidget* AdvancedColorPicker::buildSolidMode() {
    auto* solid = new QWidget;
    auto* column = new QVBoxLayout(solid);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    addColorControls(
        column, [this] { emitSolidColor(); }, [this] { commitSolidColor(); },
        [this](uint32_t color) { applySolidColor(color); }, std::nullopt);
    column->addSpacing(10);
    // The builder may be unset, and it may return no row, as it does for a document that is not in
    // CMYK mode. In both cases _cmykSlot stays null and nothing is added.
    if (const auto& cmyk = _container.read(cmykFieldsBuilderProvider))
        if ((_cmykSlot = cmyk(_container, currentColor(), [this](uint32_t color) { applySolidColor(color); })))
            column->addWidget(_cmykSlot);
    _recents = new RecentColors(
        _container, currentColor(), [this](uint32_t color) { applySolidColor(color); },
        [this](const GradientFill& gradient) {
            // A recent gradient chosen in the solid view switches the mode as well, and the
            // controls' colour follows its first stop. This handler belongs to the body being
            // replaced, and can go on after rebuildBody() because that body is deleted later.
            _isGradientMode = true;
            _gradient = gradient;
            if (!gradient.stops.empty()) {
                _hsv = HsvColor::fromArgb(gradient.stops[0].color);
                _alpha = argbAlpha(gradient.stops[0].color) / 255.0;
            }
            rebuildBody();
            emitGradient();
            commitGradient();
        });
    column->addWidget(_recents);
    column->addSpacing(8);
    _presets = new PresetPalette(
        _container, _paletteExpanded, currentColor(),
        [this] {
            // The flag lives in the picker and not in the palette, so the palette stays open or
            // closed across rebuilds.
            _paletteExpanded = !_paletteExpanded;
            if (_presets) _presets->setExpanded(_paletteExpanded);
        },
        [this](uint32_t color) { applySolidColor(color); });
    column->addWidget(_presets);
    return solid;
}

QWidget* AdvancedColorPicker::buildGradientMode() {
    _editor = new GradientEditor(_container, _gradient);
    _editor->onChanged = [this](const GradientFill& gradient) {
        _gradient = gradient;
        // Hands the edit back to the editor before reporting it, so both work from the same
        // gradient.
        if (_editor) _editor->setGradient(gradient);
        emitGradient();
    };
    _editor->onChangeEnd = [this] { commitGradient(); };
    _editor->onEditStopColor = [this](int index, uint32_t color) {
        // The stop is set first because rebuildBody() picks the view by it, and the colour because
        // the new controls start from it.
        _editingStop = index;
        _hsv = HsvColor::fromArgb(color);
        _alpha = argbAlpha(color) / 255.0;
        rebuildBody();
    };
    if (_onPickFromCanvas)
        _editor->setOnPickStopColor([this](int index) {
            if (_onPickFromCanvas) _onPickFromCanvas(index);
        });
    return _editor;
}

QWidget* AdvancedColorPicker::buildStopColorEditor() {
    auto* editor = new QWidget(this);
    auto* column = new QVBoxLayout(editor);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    // Going back only closes the stop. Its edits are already in _gradient, where updateStopColor()
    // put them, so nothing has to be saved here.
    _back = new BackRow(_container, [this] {
        _editingStop.reset();
        rebuildBody();
    });
    column->addWidget(_back);
    column->addSpacing(10);
    addColorControls(
        column, [this] { updateStopColor(currentColor()); }, [this] { commitGradient(); },
        [this](uint32_t color) { applyStopColor(color); }, _editingStop);
    column->addSpacing(10);
    // The empty last argument leaves out the gradient handler, since a stop holds a single colour.
    _recents = new RecentColors(_container, currentColor(), [this](uint32_t color) { applyStopColor(color); }, {});
    column->addWidget(_recents);
    return editor;
}

void AdvancedColorPicker::setHsv(const HsvColor& hsv) {
    _hsv = hsv;
    refreshControls();
}

// Each pointer is tested because the views differ: the stop view has no presets and no CMYK row,
// and the gradient view has none of these controls.
void AdvancedColorPicker::refreshControls() {
    const uint32_t color = currentColor();
    if (_sv) _sv->setHsv(_hsv);
    if (_hue) _hue->setHue(_hsv.hue);
    if (_opacity) _opacity->setColor(_hsv.copyWith(1.0).toArgb(), _alpha);
    if (_inputs) _inputs->setColor(color);
    if (_cmykSlot) _cmykSlot->setColor(color);
    if (_recents) _recents->setCurrentColor(color);
    if (_presets) _presets->setCurrentColor(color);
}

void AdvancedColorPicker::emitSolidColor() {
    if (_onChanged) _onChanged(SolidFill{currentColor()});
}

// Records the colour among the recent ones before the owner hears that the edit has ended.
void AdvancedColorPicker::commitSolidColor() {
    const uint32_t color = currentColor();
    _container.notifier(recentColorsProvider).add(color);
    if (_onChangeEnd) _onChangeEnd(SolidFill{color});
}

void AdvancedColorPicker::applySolidColor(uint32_t color) {
    // Set before the commit, because commitSolidColor() takes the colour from these two fields and
    // not from the argument.
    _hsv = HsvColor::fromArgb(color);
    _alpha = argbAlpha(color) / 255.0;
    refreshControls();
    if (_onChanged) _onChanged(SolidFill{color});
    commitSolidColor();
}

void AdvancedColorPicker::emitGradient() {
    if (_onChanged) _onChanged(_gradient);
}

void AdvancedColorPicker::commitGradient() {
    // One commit feeds both recent lists: the gradient goes to one and is offered as a fill to the
    // other.
    _container.notifier(recentGradientsProvider).add(_gradient);
    _container.notifier(recentColorsProvider).addFill(_gradient);
    if (_onChangeEnd) _onChangeEnd(_gradient);
}

void AdvancedColorPicker::updateStopColor(uint32_t color) {
    // Does nothing unless a stop is open and its index fits the current gradient: three stops
    // allow 0 to 2.
    if (!_editingStop || *_editingStop < 0 || *_editingStop >= static_cast<int>(_gradient.stops.size())) return;
    // Changes a copy of the stops and builds a new gradient around it, so only the colour of the
    // open stop differs.
    auto stops = _gradient.stops;
    stops[*_editingStop] = stops[*_editingStop].copyWith(color);
    _gradient = _gradient.copyWith(std::nullopt, stops);
    emitGradient();
}

// The swatches and typed values of the stop view end here: the controls follow the colour, the
// stop takes it as given, and the gradient is reported live and then committed.
void AdvancedColorPicker::applyStopColor(uint32_t color) {
    _hsv = HsvColor::fromArgb(color);
    _alpha = argbAlpha(color) / 255.0;
    refreshControls();
    updateStopColor(color);
    commitGradient();
}

void AdvancedColorPicker::switchMode(bool gradient) {
    // A click on the active tab stops here; otherwise it would replace the edited gradient with a
    // default one.
    if (gradient == _isGradientMode) return;
    _isGradientMode = gradient;
    if (gradient) {
        // The gradient is made anew from the current colour, so stops edited before an earlier
        // switch to solid do not come back. The other direction needs no such step, as the solid
        // view takes the colour still held in _hsv and _alpha.
        _gradient = defaultGradientFrom(currentColor());
        rebuildBody();
        emitGradient();
        commitGradient();
    } else {
        rebuildBody();
        emitSolidColor();
        commitSolidColor();
    }
}

}  // namespace vd
