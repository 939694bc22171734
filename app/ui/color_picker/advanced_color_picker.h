// The colour picker: a solid colour with its opacity, or a gradient with the colour of each of
// its stops. Every live value goes to onChanged; each settled one to onChangeEnd, after it is
// added to the recent colours (and, for gradients, to the recent gradients).
#pragma once

#include "core/graphics/hsv_color.h"
#include "core/fill/fill_style.h"
#include "ui/color_picker/color_drag_controls.h"
#include "ui/color_picker/cmyk_fields_seam.h"
#include "ui/color_picker/color_inputs.h"
#include "ui/color_picker/color_swatches.h"
#include "ui/color_picker/gradient_editor.h"
#include "ui/color_picker/segment_tabs.h"

#include <QPointer>
#include <QVBoxLayout>
#include <QWidget>

#include <functional>
#include <optional>

namespace vd {

class ProviderContainer;

class AdvancedColorPicker : public QWidget {
    Q_OBJECT
  public:
    static constexpr int pickerWidth = 240;

    // onPickFromCanvas, when given, shows the eyedropper; it gets the edited stop's index in the
    // stop colour editor and none in solid mode.
    AdvancedColorPicker(ProviderContainer& container, FillStyle fill, std::function<void(const FillStyle&)> onChanged,
                        std::function<void(const FillStyle&)> onChangeEnd,
                        std::function<void(std::optional<int>)> onPickFromCanvas = {}, QWidget* parent = nullptr);

    // A fill other than the last one given restarts the picker from it.
    void setFill(const FillStyle& fill);

    bool isGradientMode() const { return _isGradientMode; }
    std::optional<int> editingStop() const { return _editingStop; }
    const GradientFill& gradient() const { return _gradient; }
    const HsvColor& hsv() const { return _hsv; }
    double alpha() const { return _alpha; }
    bool paletteExpanded() const { return _paletteExpanded; }
    // _hsv as 8-bit channels with the opacity of _alpha.
    uint32_t currentColor() const;

    // The parts on screen now (null when the body does not show them).
    SegmentTabs* modeTabs() const { return _tabs; }
    SaturationValueRect* saturationValueRect() const { return _sv; }
    HueBar* hueBar() const { return _hue; }
    OpacityBar* opacityBar() const { return _opacity; }
    ColorInputs* colorInputs() const { return _inputs; }
    RecentColors* recentColors() const { return _recents; }
    PresetPalette* presetPalette() const { return _presets; }
    GradientEditor* gradientEditor() const { return _editor; }
    QWidget* backButton() const { return _back; }
    QWidget* eyedropperButton() const { return _eyedropper; }
    CmykFieldsRow* cmykRow() const { return _cmykSlot; }

  private:
    void initFromFill(const FillStyle& fill);
    void rebuildBody();
    void refreshControls();
    QWidget* buildSolidMode();
    QWidget* buildGradientMode();
    QWidget* buildStopColorEditor();
    QWidget* buildModeTabs();
    // The rectangle, the bars, and the row of eyedropper and fields, wired to the given actions.
    void addColorControls(QVBoxLayout* column, std::function<void()> onLive, std::function<void()> onEnd,
                          std::function<void(uint32_t)> onSubmitted, std::optional<int> pickStop);

    void setHsv(const HsvColor& hsv);
    void emitSolidColor();
    void commitSolidColor();
    void applySolidColor(uint32_t color);
    void emitGradient();
    void commitGradient();
    void updateStopColor(uint32_t color);
    void applyStopColor(uint32_t color);
    void switchMode(bool gradient);

    ProviderContainer& _container;
    FillStyle _fill;
    std::function<void(const FillStyle&)> _onChanged;
    std::function<void(const FillStyle&)> _onChangeEnd;
    std::function<void(std::optional<int>)> _onPickFromCanvas;

    HsvColor _hsv;
    double _alpha = 1;
    bool _isGradientMode = false;
    GradientFill _gradient;
    bool _paletteExpanded = true;
    std::optional<int> _editingStop;

    QWidget* _body = nullptr;
    QPointer<SegmentTabs> _tabs;
    QPointer<SaturationValueRect> _sv;
    QPointer<HueBar> _hue;
    QPointer<OpacityBar> _opacity;
    QPointer<ColorInputs> _inputs;
    QPointer<RecentColors> _recents;
    QPointer<PresetPalette> _presets;
    QPointer<GradientEditor> _editor;
    QPointer<QWidget> _back;
    QPointer<QWidget> _eyedropper;
    QPointer<CmykFieldsRow> _cmykSlot;
};

}  // namespace vd
