// Where the parts of a device home screen sit inside a screen rectangle: the grid boxes of the
// first two rows, the dock plate and its slots, the fold column, and the artwork box of a slot.
// The home-screen painter and the Showcase stage use the same functions, so the icon's 3D plane
// lands exactly on its place in the painted screen.
#pragma once

#include "core/constants/appicon_device_scene.h"

#include <QRectF>

#include <optional>
#include <vector>

namespace vd {

struct AppIconDockLayout {
    std::vector<QRectF> slotBoxes{};  // "slots" is a Qt keyword
    double inset = 0;                 // between the plate's edge and the slots
    QRectF plate{};
};

struct AppIconHomeScreenSlots {
    std::optional<QRectF> dock{};  // artwork box of the user's icon in the dock
    std::optional<QRectF> grid{};  // and in the grid
};

// The width of a phone screen whose icons have this scene's size (0.157 is the default phone's).
double appIconPhoneUnit(const AppIconDeviceScene& scene, const QRectF& rect);
bool appIconSceneIsFold(const AppIconDeviceScene& scene);
// The x of the column at the right of a foldable screen: clock, status ring, side dock, search.
double appIconFoldColumnX(const AppIconDeviceScene& scene, const QRectF& rect);
// `box` shrunk on every side by its width × the scene's artwork inset.
QRectF appIconArtworkBox(const AppIconDeviceScene& scene, const QRectF& box);
double appIconDockPlateRadius(const AppIconDeviceScene& scene, const QRectF& plate);
// A side dock on fold layouts, a phone dock on standard iphone scenes, a bar dock otherwise.
AppIconDockLayout appIconDockLayout(const AppIconDeviceScene& scene, const QRectF& rect);
// Two rows in row order, ending at the first box that would reach into the bottom 16 %.
std::vector<QRectF> appIconGridBoxes(const AppIconDeviceScene& scene, const QRectF& rect);
AppIconHomeScreenSlots appIconHomeScreenSlots(const AppIconDeviceScene& scene, const QRectF& rect);

}  // namespace vd
