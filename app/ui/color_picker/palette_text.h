// One line of the picker's small text in a colour of the active palette; optionally tappable.
#pragma once

#include "core/theme/tessaryn_palette.h"

#include <QWidget>

#include <cstdint>
#include <functional>

namespace vd {

class ProviderContainer;

class PaletteText : public QWidget {
    Q_OBJECT
  public:
    PaletteText(ProviderContainer& container, const QString& text, double size, int weight, double letterSpacing,
                std::function<uint32_t(const TessarynPalette&)> colorOf, QWidget* parent = nullptr);
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return sizeHint(); }
    const QString& text() const { return _text; }

    std::function<void()> onTap;

  protected:
    void mouseReleaseEvent(QMouseEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

  private:
    QFont font() const;

    QString _text;
    double _size;
    int _weight;
    double _letterSpacing;
    std::function<uint32_t(const TessarynPalette&)> _colorOf;
    TessarynPalette _palette;
};

// A glyph of the regular icon font in a palette colour, in a box of its size; optionally tappable.
class PaletteGlyph : public QWidget {
    Q_OBJECT
  public:
    PaletteGlyph(ProviderContainer& container, char32_t codePoint, double size,
                 std::function<uint32_t(const TessarynPalette&)> colorOf, QWidget* parent = nullptr);
    void setCodePoint(char32_t codePoint);
    char32_t codePoint() const { return _codePoint; }

    std::function<void()> onTap;

  protected:
    void mouseReleaseEvent(QMouseEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

  private:
    char32_t _codePoint;
    double _size;
    std::function<uint32_t(const TessarynPalette&)> _colorOf;
    TessarynPalette _palette;
};

}  // namespace vd
