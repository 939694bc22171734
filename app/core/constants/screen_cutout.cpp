/*
 * Turns a cut-out kind into its name or into an outline scaled to the given screen rectangle; none
 * gives an empty path.
 */
#include "core/constants/screen_cutout.h"

#include "core/geometry/path_shapes.h"

#include <array>
#include <string_view>

namespace vd {

std::string screenCutoutText(ScreenCutout cutout) {
    static constexpr std::array<std::string_view, 4> kNames{"none", "island", "punchHole", "duoCover"};
    return "ScreenCutout." + std::string(kNames[static_cast<size_t>(cutout)]);
}

QPainterPath screenCutoutPath(ScreenCutout cutout, const QRectF& screen) {
    QPainterPath path;
    const double w = screen.width(), h = screen.height(), cx = screen.center().x();
    switch (cutout) {
        case ScreenCutout::none:
            break;
        case ScreenCutout::island: {
            // On a 400 x 800 screen the pill is 124.12 wide and 32.64 high, with end radius 16.32.
            const double width = 0.3103 * w, height = 0.0408 * h;
            addRoundedRect(path, QRectF(cx - width / 2, screen.top() + 0.0164 * h, width, height), height / 2);
            break;
        }
        case ScreenCutout::punchHole:
            addCircle(path, {cx, screen.top() + 0.0804 * w}, 0.0365 * w);
            break;
        case ScreenCutout::duoCover:
            // Measured in from the top right corner on a 510-wide screen; at width 1020 the radius
            // becomes 34.
            addCircle(path, {screen.right() - 52.5 * w / 510, screen.top() + 51.5 * w / 510}, 17 * w / 510);
            break;
    }
    return path;
}

}  // namespace vd
