// A neighbour tile of a drawn home screen, and a set of them for the grid and the dock.
#pragma once

#include "core/constants/app_plate.h"
#include "core/constants/layered_art.h"

#include <QImage>
#include <QRectF>

#include <optional>
#include <string>
#include <vector>

namespace vd {

struct HomeScreenApp {
    const std::string name;  // label under the tile; "" for a blank slot
    const AppPlate plate = SolidPlate{};
    const LayeredArt art{};
    // When present the tile shows this picture (or its `imageSource` cell, in picture
    // pixels) instead of plate and art.
    const std::optional<QImage> image{};
    const std::optional<QRectF> imageSource{};
    const bool blank = false;  // painters skip a blank slot

    bool operator==(const HomeScreenApp& other) const = default;
};

// The empty slot that pads app lists: transparent plate, empty art, blank.
const HomeScreenApp& blankHomeScreenApp();

struct HomeScreenAppSet {
    const std::vector<HomeScreenApp> gridApps{};  // in grid-slot order
    const std::vector<HomeScreenApp> dockApps{};  // in dock-slot order
    const PlateFinish finish{};

    bool operator==(const HomeScreenAppSet& other) const = default;
};

}  // namespace vd
