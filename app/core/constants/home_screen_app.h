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
    std::string name;  // label under the tile; "" for a blank slot
    AppPlate plate = SolidPlate{};
    LayeredArt art{};
    // When present the tile shows this picture (or its `imageSource` cell, in picture
    // pixels) instead of plate and art.
    std::optional<QImage> image{};
    std::optional<QRectF> imageSource{};
    bool blank = false;  // painters skip a blank slot

    bool operator==(const HomeScreenApp& other) const = default;
};

// The empty slot that pads app lists: transparent plate, empty art, blank.
const HomeScreenApp& blankHomeScreenApp();

struct HomeScreenAppSet {
    std::vector<HomeScreenApp> gridApps{};  // in grid-slot order
    std::vector<HomeScreenApp> dockApps{};  // in dock-slot order
    PlateFinish finish{};

    bool operator==(const HomeScreenAppSet& other) const = default;
};

}  // namespace vd
