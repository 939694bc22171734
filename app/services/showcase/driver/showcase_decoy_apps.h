// The decoy apps around the user's icon on a Showcase home screen: a built-in set per decoy
// style, the user's own decoy pictures placed in the free slots nearest the icon, their labels
// and their square pictures.
#pragma once

#include "core/constants/appicon_device_scene.h"
#include "core/constants/home_screen_app.h"
#include "engine/image/decode/srgb_decode.h"
#include "framework/async/task.h"
#include "services/showcase/timeline/showcase_setting_kinds.h"

#include <QImage>

#include <optional>
#include <string>
#include <vector>

namespace vd {

// One of the user's decoy icons: its label and its square picture.
struct ShowcaseDecoyPicture {
    std::string label{};
    QImage picture{};
};

// The built-in set of a style, made once per process.
const HomeScreenAppSet& showcaseDecoyAppsFor(ShowcaseDecoyStyle style);

// The set to paint around the icon of scene: the user's pictures in the free slots nearest the
// icon (its own grid row first, then the dock, then the second row), the style's apps (or the
// given dock and grid apps) in the other places, blank tiles where no app is left.
HomeScreenAppSet showcaseDecoyAppsWith(ShowcaseDecoyStyle style, const AppIconDeviceScene& scene,
                                       const std::vector<ShowcaseDecoyPicture>& decoys,
                                       const std::optional<std::vector<HomeScreenApp>>& dockApps = std::nullopt,
                                       const std::optional<std::vector<HomeScreenApp>>& gridApps = std::nullopt);

// The file name without its last extension; a name whose only full stop leads stays whole.
std::string showcaseDecoyLabel(const std::string& path);

// A decoy takes the icon's tile, and the icon is drawn at 1024 pixels: no decoy picture needs more.
inline constexpr int kShowcaseDecoyPictureEdge = 1024;

// The centred square of the picture in the file, as large as its shorter side but at most
// kShowcaseDecoyPictureEdge, decoded off the UI thread and shared with every decoy, screen or
// icon that names the same file at that size; null when the file is missing or does not decode.
Task<ImagePtr> showcaseDecoyPicture(std::string path);

// Decoy pictures travel in a screen look as pictures that carry their label under this text key.
inline constexpr const char* kShowcaseDecoyLabelKey = "showcase-decoy-label";
QImage showcaseLabelledDecoyImage(const ShowcaseDecoyPicture& decoy);
// The same for a decoded picture, on a worker: the label is written into a copy of its pixels.
Task<QImage> showcaseLabelledDecoyImageOffThread(ImagePtr picture, std::string label);
std::vector<ShowcaseDecoyPicture> showcaseDecoyPicturesOf(const std::vector<QImage>& images);

}  // namespace vd
