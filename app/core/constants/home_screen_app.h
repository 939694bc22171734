// A neighbour tile of a drawn home screen, and a set of them for the grid and the dock.
#pragma once

#include "core/constants/app_plate.h"
#include "core/constants/layered_art.h"

#include <QImage>
#include <QRectF>

#include <cstddef>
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

    HomeScreenApp copyWith(std::optional<std::string> name = std::nullopt, std::optional<AppPlate> plate = std::nullopt,
                           std::optional<LayeredArt> art = std::nullopt, std::optional<QImage> image = std::nullopt,
                           std::optional<QRectF> imageSource = std::nullopt, std::optional<bool> blank = std::nullopt,
                           bool clearImage = false, bool clearImageSource = false) const;

    // Pictures compare by pixels and the source exactly (QRectF's own == is fuzzy).
    bool operator==(const HomeScreenApp& other) const;
    size_t hash() const;
};

// The empty slot that pads app lists: transparent plate, empty art, blank.
const HomeScreenApp& blankHomeScreenApp();

struct HomeScreenAppSet {
    std::vector<HomeScreenApp> gridApps{};  // in grid-slot order
    std::vector<HomeScreenApp> dockApps{};  // in dock-slot order
    PlateFinish finish{};

    HomeScreenAppSet copyWith(std::optional<std::vector<HomeScreenApp>> gridApps = std::nullopt,
                              std::optional<std::vector<HomeScreenApp>> dockApps = std::nullopt,
                              std::optional<PlateFinish> finish = std::nullopt) const;

    bool operator==(const HomeScreenAppSet& other) const = default;
    size_t hash() const;
};

}  // namespace vd
