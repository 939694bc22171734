// The inspector's labelled rows and the small controls that fit in them.
#pragma once

#include "core/theme/tessaryn_palette.h"
#include "ui/widgets/animated_value.h"
#include "ui/widgets/fitted_text.h"
#include "ui/widgets/property_slider.h"
#include "ui/widgets/scrub_input.h"

#include <QVariantAnimation>
#include <QWidget>

#include <functional>
#include <memory>
#include <optional>
#include <vector>

namespace vd {

class ProviderContainer;

// A label in a 72 px column, then the child, then an optional trailing control.
class PropertyRow : public QWidget {
    Q_OBJECT
  public:
    static constexpr int labelWidth = 72;

    PropertyRow(ProviderContainer& container, const QString& label, QWidget* child, QWidget* trailing = nullptr,
                const std::optional<QString>& tooltip = std::nullopt, QWidget* parent = nullptr);
    QWidget* labelWidget() const { return _label; }

  private:
    QWidget* _label;
};

class PropertyGroupLabel : public QWidget {
    Q_OBJECT
  public:
    PropertyGroupLabel(ProviderContainer& container, const QString& label, QWidget* parent = nullptr);

  protected:
    void paintEvent(QPaintEvent* event) override;

  private:
    QString _label;
    TessarynPalette _palette;
};

// A read-only value, right-aligned.
PropertyRow* makePropertyValue(ProviderContainer& container, const QString& label, const QString& text);
PropertyRow* makePropertyScrub(ProviderContainer& container, ScrubInputOptions options, QWidget* trailing = nullptr,
                               const std::optional<QString>& tooltip = std::nullopt);
PropertyRow* makePropertySliderRow(ProviderContainer& container, PropertySliderOptions options);

class TessarynSwitch : public QWidget {
    Q_OBJECT
  public:
    TessarynSwitch(ProviderContainer& container, bool value, std::function<void(bool)> onChanged,
                   QWidget* parent = nullptr);
    void setValue(bool value);
    bool value() const { return _value; }

  protected:
    void mouseReleaseEvent(QMouseEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

  private:
    bool _value;
    double _t;
    std::function<void(bool)> _onChanged;
    TessarynPalette _palette;
    QVariantAnimation _anim;
};

class PropertyToggleButton : public QWidget {
    Q_OBJECT
  public:
    PropertyToggleButton(ProviderContainer& container, char32_t icon, bool value, const QString& tooltip,
                         std::function<void(bool)> onChanged, QWidget* parent = nullptr);
    void setValue(bool value);

  protected:
    void mouseReleaseEvent(QMouseEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

  private:
    char32_t _icon;
    bool _value;
    std::function<void(bool)> _onChanged;
    TessarynPalette _palette;
};

// Segments in a row, one selected; a tap on another calls onChanged with its index. Segments are
// equal while every label fits its share on one line; else each is as wide as its label asks.
class TessarynSegmentedControl : public QWidget {
    Q_OBJECT
  public:
    TessarynSegmentedControl(ProviderContainer& container, QStringList labels, int selected,
                             std::function<void(int)> onChanged, double height = 32, double segmentPadding = 4,
                             QWidget* parent = nullptr);
    void setSelected(int selected);
    // One text per segment, shown below it after the usual delay; an empty text shows none.
    void setSegmentTooltips(const QStringList& tooltips);
    // The area over segment `index` that carries its tooltip, or null.
    QWidget* tooltipArea(int index) const;
    QRectF segmentRect(int index) const;
    // How much of its selected look a segment shows now (each segment fades on its own).
    double selectionAmount(int index) const;

  protected:
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

  private:
    // A label keeps one line: its segment grows, then its size shrinks, before it is cut.
    static constexpr TextFit kLabelFit{.maxLines = 1, .smallestPixelSize = 9};
    static constexpr int kLabelPixelSize = 11;

    int segmentAt(const QPointF& point) const;
    void placeTooltipAreas();
    void showTooltips(const QStringList& tooltips);
    void fitLabels();
    // Each segment's width at label size pixelSize in an inner width, or none when they do not fit.
    std::optional<std::vector<double>> widthsAt(int pixelSize, double inner) const;
    QFont labelFont(bool selected) const;
    QRectF labelBox(int index) const;

    ProviderContainer& _container;
    std::vector<QWidget*> _tooltipAreas;
    QStringList _givenTooltips;
    QStringList _shownTooltips;
    QStringList _labels;
    int _labelPixelSize = kLabelPixelSize;
    // Empty: equal segments.
    std::vector<double> _widths;
    int _selected;
    std::function<void(int)> _onChanged;
    double _segmentPadding;
    TessarynPalette _palette;
    std::vector<std::unique_ptr<AnimatedValue>> _amounts;
};

// tooltips: one per option (see TessarynSegmentedControl::setSegmentTooltips), or none.
PropertyRow* makePropertySegmented(ProviderContainer& container, const QString& label, QStringList labels, int selected,
                                   std::function<void(int)> onChanged, const QStringList& tooltips = {});

// A rounded rectangle of the given width ÷ height, stroked, centred in a size × size box.
QRectF aspectRatioGlyphRect(double ratio, double size);
void paintAspectRatioGlyph(QPainter& painter, const QRectF& box, double ratio, const QColor& color);

}  // namespace vd
