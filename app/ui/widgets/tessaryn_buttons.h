// The buttons every screen uses: the accent-gradient call to action, the outlined secondary
// button, the small accent pill, the copy-to-clipboard square and the square toolbar icon.
#pragma once

#include "ui/widgets/box_painting.h"
#include "ui/widgets/fade.h"
#include "ui/widgets/shadow_underlay.h"
#include "ui/widgets/tessaryn_pressable.h"

#include <QColor>
#include <QPointer>
#include <QString>
#include <QTimer>

#include <functional>
#include <optional>

namespace vd {

class TessarynTooltip;

struct TessarynButtonMetrics {
    double height = 36;
    double horizontalPadding = 14;
    double fontSize = 13;
    double iconSize = 15;
    double cornerRadius = 10;
};

class TessarynCtaButton : public TessarynPressable {
    Q_OBJECT
  public:
    TessarynCtaButton(ProviderContainer& container, QString label, std::function<void()> onPressed,
                      QWidget* parent = nullptr);
    void setIcon(std::optional<char32_t> icon);
    void setMetrics(TessarynButtonMetrics metrics);
    void setFixedContentWidth(std::optional<double> width);
    // As wide as its content instead of filling the width it is given.
    void setContentWidth(bool contentWidth);
    QString label() const { return _label; }
    QSize sizeHint() const override;
    // The background as shown now (it fades between states).
    BoxDecoration shownBackground() const { return _background.shown(); }
    ShadowUnderlay* shadow() const { return _shadow; }

  protected:
    void paintEvent(QPaintEvent* event) override;
    void stateChanged() override;

  private:
    double contentWidth() const;
    void syncShadow();

    QString _label;
    std::optional<char32_t> _icon;
    TessarynButtonMetrics _metrics;
    std::optional<double> _fixedWidth;
    bool _contentWidth = false;
    Fade<BoxDecoration> _background;
    Fade<BoxDecoration> _sheen;
    // The accent shadow lies beneath the button, outside its box, without taking the pointer.
    QPointer<ShadowUnderlay> _shadow;
};

class TessarynSecondaryButton : public TessarynPressable {
    Q_OBJECT
  public:
    TessarynSecondaryButton(ProviderContainer& container, QString label, std::function<void()> onPressed,
                            QWidget* parent = nullptr);
    void setIcon(std::optional<char32_t> icon);
    void setMetrics(TessarynButtonMetrics metrics);
    // A live action beside the primary one (Stop beside Done): its label in textPrimary and its
    // border in borderStrong, so it does not read as disabled in textMuted.
    void setLive(bool live);
    QString label() const { return _label; }
    // 7 px between icon and label for icons of 15 px or more, else 6.
    double iconGap() const { return _metrics.iconSize >= 15 ? 7 : 6; }
    QSize sizeHint() const override;
    uint32_t shownFill() const { return _fill.shown(); }

  protected:
    void paintEvent(QPaintEvent* event) override;
    void stateChanged() override;

  private:
    QString _label;
    std::optional<char32_t> _icon;
    TessarynButtonMetrics _metrics;
    Fade<uint32_t> _fill;
    bool _live = false;
};

class TessarynAccentPill : public TessarynPressable {
    Q_OBJECT
  public:
    static constexpr double outerMargin = 2;

    TessarynAccentPill(ProviderContainer& container, QString label, std::function<void()> onPressed,
                       QWidget* parent = nullptr);
    void setIcon(std::optional<char32_t> icon);
    QSize sizeHint() const override;
    uint32_t shownFill() const { return _fill.shown(); }

  protected:
    void paintEvent(QPaintEvent* event) override;
    void stateChanged() override;

  private:
    double contentWidth() const;

    QString _label;
    std::optional<char32_t> _icon;
    Fade<uint32_t> _fill;
};

class TessarynCopyButton : public TessarynPressable {
    Q_OBJECT
  public:
    static constexpr int tickMs = 900;

    TessarynCopyButton(ProviderContainer& container, QString text, const QString& tooltip, int size = 26,
                       QWidget* parent = nullptr);
    bool isCopied() const { return _copied; }
    bool isTimerRunning() const { return _timer.isActive(); }
    QSize sizeHint() const override { return {_size, _size}; }

  protected:
    void paintEvent(QPaintEvent* event) override;

  private:
    void copy();

    QString _text;
    int _size;
    bool _copied = false;
    QTimer _timer;
};

class TessarynToolbarIconButton : public TessarynPressable {
    Q_OBJECT
  public:
    // Paints a glyph of its own in the colour given; returns false to fall back to the icon.
    using GlyphBuilder = std::function<bool(QPainter&, const QRectF&, const QColor&)>;

    TessarynToolbarIconButton(ProviderContainer& container, char32_t icon, const QString& tooltip,
                              std::function<void()> onPressed, QWidget* parent = nullptr);
    void setSelected(bool selected);
    void setIconColor(std::optional<uint32_t> color);
    void setGlyphBuilder(GlyphBuilder builder);
    bool isSelected() const { return _selected; }
    // The glyph colour under the current state.
    QColor glyphColor() const;
    // The glyph colour as shown now (it fades between states).
    QColor shownGlyphColor() const { return argbColor(_glyph.shown()); }
    QSize sizeHint() const override { return {32, 32}; }

  protected:
    void paintEvent(QPaintEvent* event) override;
    void stateChanged() override;

  private:
    BoxDecoration backgroundOf() const;

    char32_t _icon;
    bool _selected = false;
    std::optional<uint32_t> _iconColor;
    GlyphBuilder _glyphBuilder;
    Fade<BoxDecoration> _background;
    Fade<uint32_t> _glyph;
};

}  // namespace vd
