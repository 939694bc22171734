// What the suites that show the Showcase on the real 3D renderer share: the generated models and
// environments served from the build folder, as the downloaded asset store would serve them, a
// painted stand-in for the icon, and screenshots for a person to look at.
#pragma once

#include "framework/providers/override.h"

#include <QImage>

#include <functional>
#include <vector>

class QWidget;

namespace vd {

std::vector<Override> localShowcaseAssetOverrides();

// The local assets, the icon painted by `icon` at the size asked, and one open document session
// named "session".
std::vector<Override> showcaseDisplayOverrides(std::function<QImage(int sizePx)> icon);

// Saves the widget's picture as `name` in $VD_SHOWCASE_SCREENSHOT_DIR when that is set.
void saveShowcaseScreenshot(QWidget& widget, const char* name);

}  // namespace vd
