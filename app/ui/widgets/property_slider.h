// The inspector's slider: a glowing track with an optional non-linear curve and, at its right,
// a value box that turns into a text field on a click.
#pragma once

#include "core/theme/tessaryn_palette.h"
#include "ui/widgets/inline_number_editor.h"
#include "ui/widgets/slider_curve.h"

#include <QWidget>

#include <functional>
#include <optional>

class QLineEdit;

namespace vd {

class ProviderContainer;

struct PropertySliderOptions {
    QString label;
    double value = 0;
    double min = 0;
    double max = 1;
    QString unit;
    int decimals = 0;
    std::function<void(double)> onChanged;
    std::function<void(double)> onChangeStart;
    std::function<void(double)> onChangeEnd;
    double sidePadding = 0;
    std::optional<SliderCurve> curve;
    std::optional<double> origin;
    std::function<double(double)> transform;
    bool showValueField = true;
};

// The value box: shows the formatted value; a click edits it; Return, focus loss or a press
// elsewhere commits, Escape cancels.
class SliderValueField : public QWidget {
    Q_OBJECT
  public:
    SliderValueField(ProviderContainer& container, QWidget* parent);
    void setOptions(const PropertySliderOptions& options);
    void startEditing();
    bool isEditing() const { return _edit.isOpen(); }
    QLineEdit* editor() const { return _editor; }
    QString displayText() const;

  protected:
    void mousePressEvent(QMouseEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    void commit();
    void cancel();

    PropertySliderOptions _options;
    TessarynPalette _palette;
    QLineEdit* _editor;
    InlineNumberEditor _edit{nullptr};
};

class PropertySlider : public QWidget {
    Q_OBJECT
  public:
    PropertySlider(ProviderContainer& container, PropertySliderOptions options, QWidget* parent = nullptr);
    // The owner passes the new value after onChanged.
    void setValue(double value);
    const PropertySliderOptions& options() const { return _options; }

    double positionOf(double value) const;
    double mapped(double sliderNumber) const;
    SliderValueField* valueField() const { return _field; }
    // The track rectangle within the slider area.
    QRectF trackRect() const;

  protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

  private:
    double sliderNumberAt(double x) const;
    double sliderNumberOfValue() const;
    double sliderMin() const { return _options.curve ? 0.0 : _options.min; }
    double sliderMax() const { return _options.curve ? 1.0 : _options.max; }
    void report(double sliderNumber, int phase);

    PropertySliderOptions _options;
    TessarynPalette _palette;
    SliderValueField* _field;
    bool _dragging = false;
};

}  // namespace vd
