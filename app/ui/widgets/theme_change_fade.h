// A change of theme shown over 200 ms with a linear curve: the window as it was, laid over the
// window in the new theme, fades out. Pixel by pixel a linear cross-fade of the two pictures is
// the linear blend of the two themes' colours, which is what an animated theme draws.
#pragma once

#include <functional>

class QWidget;

namespace vd {

inline constexpr int kThemeChangeFadeMs = 200;

// Runs change (which switches the theme) under a fading picture of window as it was before.
void changeThemeWithFade(QWidget& window, const std::function<void()>& change);

}  // namespace vd
