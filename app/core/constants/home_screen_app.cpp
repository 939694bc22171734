/*
 * Implements copying with changes, comparison and hashing for single tiles and for whole sets,
 * plus the shared blank tile. Copies take each field from the argument if it is given and from the
 * source object otherwise. The hashes use only data that equality also compares, so equal values
 * hash alike.
 */
#include "core/constants/home_screen_app.h"

#include "framework/values/hash_combine.h"

#include <functional>

namespace vd {
namespace {

bool sameRect(const std::optional<QRectF>& a, const std::optional<QRectF>& b) {
    if (a.has_value() != b.has_value()) return false;
    // Presence is already known to match here, so an empty `a` means both are empty and equal; the
    // test also keeps the dereferences from touching an empty optional.
    return !a || (a->x() == b->x() && a->y() == b->y() && a->width() == b->width() && a->height() == b->height());
}

}  // namespace

HomeScreenApp HomeScreenApp::copyWith(std::optional<std::string> newName, std::optional<AppPlate> newPlate,
                                      std::optional<LayeredArt> newArt, std::optional<QImage> newImage,
                                      std::optional<QRectF> newImageSource, std::optional<bool> newBlank,
                                      bool clearImage, bool clearImageSource) const {
    // The initialisers follow the declaration order of the fields, so a field added in the struct
    // needs its place here too.
    return HomeScreenApp{newName ? std::move(*newName) : name,
                         newPlate ? std::move(*newPlate) : plate,
                         newArt ? std::move(*newArt) : art,
                         clearImage ? std::nullopt : (newImage ? std::move(newImage) : image),
                         clearImageSource ? std::nullopt : (newImageSource ? newImageSource : imageSource),
                         newBlank.value_or(blank)};
}

bool HomeScreenApp::operator==(const HomeScreenApp& other) const {
    return name == other.name && plate == other.plate && art == other.art && image == other.image &&
           sameRect(imageSource, other.imageSource) && blank == other.blank;
}

size_t HomeScreenApp::hash() const {
    size_t h = std::hash<std::string>{}(name);
    h = hashCombine(h, hashAppPlate(plate));
    h = hashCombine(h, art.hash());
    // Equal pictures have equal sizes; their pixels are left to equality.
    h = hashCombine(h, image ? hashCombine(image->width(), image->height()) : 1);
    // An absent source adds nothing to the hash, which is consistent because sameRect never treats
    // absent and present as equal.
    if (imageSource)
        for (double v : {imageSource->x(), imageSource->y(), imageSource->width(), imageSource->height()})
            h = hashCombine(h, hashDouble(v));
    return hashCombine(h, blank ? 3 : 4);
}

HomeScreenAppSet HomeScreenAppSet::copyWith(std::optional<std::vector<HomeScreenApp>> newGrid,
                                            std::optional<std::vector<HomeScreenApp>> newDock,
                                            std::optional<PlateFinish> newFinish) const {
    return HomeScreenAppSet{newGrid ? std::move(*newGrid) : gridApps, newDock ? std::move(*newDock) : dockApps,
                            newFinish.value_or(finish)};
}

size_t HomeScreenAppSet::hash() const {
    size_t h = finish.hash();
    for (const HomeScreenApp& app : gridApps) h = hashCombine(h, app.hash());
    // The marker separates the lists: grid {A, B} with an empty dock feeds A, B, marker, while
    // grid {A} with dock {B} feeds A, marker, B.
    h = hashCombine(h, 0x5eed);
    for (const HomeScreenApp& app : dockApps) h = hashCombine(h, app.hash());
    return h;
}

const HomeScreenApp& blankHomeScreenApp() {
    // One shared constant instance; a copy made with copyWith stays blank unless it is given blank
    // = false.
    static const HomeScreenApp blank{
        "",  SolidPlate{0x00000000u}, LayeredArt{QSizeF(0, 0), {}, MarkLiveness::fixed}, std::nullopt, std::nullopt,
        true};
    return blank;
}

}  // namespace vd
