// The toolkit-wide theme derived from a palette, so that Qt's own controls match ours.
#pragma once

#include "core/theme/tessaryn_palette.h"
#include "core/theme/text_style.h"

#include <QPalette>

#include <cstdint>

namespace vd {

// A self-contained value that keeps no link to its palette, so a changed palette needs a new
// build. The nested groups are aggregates that build fills by position: swapping two members of
// the same type still compiles but exchanges their values.
struct TessarynThemeData {
    // In toQPalette, onPrimary becomes the text over a primary highlight, and onSurface the text
    // on windows, inputs and buttons. The error pair and onSecondary are not passed on to Qt.
    struct ColorScheme {
        Brightness brightness = Brightness::dark;
        uint32_t primary = 0;
        uint32_t onPrimary = 0;
        uint32_t secondary = 0;
        uint32_t onSecondary = 0;
        uint32_t error = 0;
        uint32_t onError = 0;
        uint32_t surface = 0;
        uint32_t onSurface = 0;
        bool operator==(const ColorScheme&) const = default;
    };
    struct AppBar {
        uint32_t background = 0;
        uint32_t foreground = 0;
        double elevation = 0.0;
        bool operator==(const AppBar&) const = default;
    };
    struct Icons {
        double size = 0.0;
        uint32_t color = 0;
        bool operator==(const Icons&) const = default;
    };
    // The text colour is optional; toQPalette falls back to onSurface when it is unset. The wait
    // is in milliseconds.
    struct Tooltip {
        uint32_t fill = 0;
        double cornerRadius = 0.0;
        ThemeTextStyle text;
        int waitMs = 0;
        bool operator==(const Tooltip&) const = default;
    };
    struct Divider {
        uint32_t color = 0;
        double thickness = 0.0;
        double space = 0.0;
        bool operator==(const Divider&) const = default;
    };
    struct IconButton {
        uint32_t foreground = 0;
        double cornerRadius = 0.0;
        double padding = 0.0;
        double minSize = 0.0;
        bool operator==(const IconButton&) const = default;
    };
    struct ScrollBar {
        double thickness = 0.0;
        double cornerRadius = 0.0;
        uint32_t thumb = 0;
        bool operator==(const ScrollBar&) const = default;
    };

    bool inkSplash = false;
    Brightness brightness = Brightness::dark;
    // build gives this and canvasBackground the same colour, but only this one reaches the
    // QPalette, as the Window role.
    uint32_t windowBackground = 0;
    uint32_t canvasBackground = 0;
    ColorScheme colorScheme;
    AppBar appBar;
    Icons icons;
    Tooltip tooltip;
    Divider divider;
    ThemeTextStyle bodyLarge;
    ThemeTextStyle bodyMedium;
    ThemeTextStyle bodySmall;
    ThemeTextStyle labelSmall;
    IconButton iconButton;
    ScrollBar scrollBar;

    // The same colours as Qt's palette roles, for the stock widgets.
    QPalette toQPalette() const;

    // Compares member by member through the nested groups, with doubles matched exactly, so a
    // newly added member takes part without further code.
    bool operator==(const TessarynThemeData&) const = default;
};

class TessarynTheme {
  public:
    // Reads the primary colour from TessarynColors, so applyTheme must run first.
    static TessarynThemeData build(const TessarynPalette& palette);
};

}  // namespace vd
