/*
 * Gives a device scene its icon outline, its modified copies and its value comparison. Equality
 * and hash cover the same fifteen fields and look through the apps pointer at the set itself, so a
 * new field has to be added to both as well as to copyWith.
 */
#include "core/constants/appicon_device_scene.h"

#include "framework/values/hash_combine.h"

#include "core/geometry/app_icon_mask.h"

namespace vd {

std::string appIconKeylineToneText(AppIconKeylineTone tone) {
    return tone == AppIconKeylineTone::dark ? "AppIconKeylineTone.dark" : "AppIconKeylineTone.light";
}

// The radius fraction alone selects the outline: without it the shared mask is used and any
// cornerSmoothing is ignored.
QPainterPath AppIconDeviceScene::iconPath(const QRectF& rect) const {
    if (!cornerRadiusFraction) return appIconMaskPath(rect, AppIconMaskKind::squircle);
    return appIconSquirclePath(rect, cornerSmoothing.value_or(0.6), *cornerRadiusFraction);
}

AppIconDeviceScene AppIconDeviceScene::copyWith(std::optional<int> newDockCount, std::optional<int> newDockSlot,
                                                std::optional<int> newSlotColumn) const {
    // Filled in by position, so the order must match the member declarations; swapping two
    // neighbouring ints would still compile. The copy shares the apps set instead of duplicating
    // it.
    return AppIconDeviceScene{kind,
                              screenAspect,
                              gridColumns,
                              newSlotColumn.value_or(slotColumn),
                              tileFraction,
                              cornerRadiusFraction,
                              cornerSmoothing,
                              artworkInset,
                              newDockCount.value_or(dockCount),
                              newDockSlot.value_or(dockSlot),
                              showsPageDots,
                              gridFromRight,
                              gridTop,
                              layout,
                              apps};
}

size_t AppIconDeviceScene::hash() const {
    size_t h = static_cast<size_t>(kind);
    // Absent corner values are hashed as -1.0; the flag bits further down tell that apart from a
    // real -1.0.
    for (double v : {screenAspect, tileFraction, artworkInset, gridTop, cornerRadiusFraction.value_or(-1.0),
                     cornerSmoothing.value_or(-1.0)})
        h = hashCombine(h, hashDouble(v));
    for (int v : {gridColumns, slotColumn, dockCount, dockSlot}) h = hashCombine(h, static_cast<size_t>(v));
    // Packs four yes/no facts into separate bits: page dots plus both corner values, with a
    // left-counted grid, give 1 + 4 + 8 = 13.
    h = hashCombine(h, (showsPageDots ? 1 : 0) | (gridFromRight ? 2 : 0) | (cornerRadiusFraction ? 4 : 0) |
                           (cornerSmoothing ? 8 : 0));
    h = hashCombine(h, static_cast<size_t>(layout));
    // Hashes the set's content, not its address, because scenes with separate but equal sets
    // compare equal and must hash alike.
    return hashCombine(h, apps ? apps->hash() : 0);
}

bool AppIconDeviceScene::operator==(const AppIconDeviceScene& other) const {
    // The pointer comparison settles a shared set and the case where both are null; the content is
    // compared only when both exist, so one null against a set is unequal.
    const bool sameApps = apps == other.apps || (apps && other.apps && *apps == *other.apps);
    return kind == other.kind && screenAspect == other.screenAspect && gridColumns == other.gridColumns &&
           slotColumn == other.slotColumn && tileFraction == other.tileFraction &&
           cornerRadiusFraction == other.cornerRadiusFraction && cornerSmoothing == other.cornerSmoothing &&
           artworkInset == other.artworkInset && dockCount == other.dockCount && dockSlot == other.dockSlot &&
           showsPageDots == other.showsPageDots && gridFromRight == other.gridFromRight && gridTop == other.gridTop &&
           layout == other.layout && sameApps;
}

}  // namespace vd
