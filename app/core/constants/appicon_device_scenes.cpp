/*
 * Defines the built-in scenes as constants, each created on the first call of its function and
 * returned by reference afterwards. The initialisers are positional and follow the member order of
 * AppIconDeviceScene, so inserting or moving a member there means changing all five. The neighbour
 * apps come from process-wide sets that the scenes point at, and four of the five scenes use the
 * iPhone set.
 */
#include "core/constants/appicon_device_scenes.h"

#include "core/constants/home_screen_apps.h"

namespace vd {
namespace {

// The built-in sets live for the whole process; scenes point at them without owning.
std::shared_ptr<const HomeScreenAppSet> shared(const HomeScreenAppSet& set) {
    // This aliasing constructor pairs an empty owner with the address of the set. The result is
    // non-null but has a use count of zero, so dropping copies of it never deletes the set. It
    // must not be given a temporary, since nothing would keep that alive.
    return std::shared_ptr<const HomeScreenAppSet>(std::shared_ptr<const HomeScreenAppSet>(), &set);
}

}  // namespace

const AppIconDeviceScene& iphoneScene() {
    // The icon is placed both in the first grid column and in the first dock slot. On a screen
    // 1000 wide the height is 1000 / 0.4613, about 2168, the tile is 157 wide and the grid starts
    // about 184 from the top. With both corner values absent, iconPath uses the squircle mask.
    static const AppIconDeviceScene scene{AppIconDeviceKind::iphone,
                                          0.4612676056338028,
                                          4,
                                          0,
                                          0.157,
                                          std::nullopt,
                                          std::nullopt,
                                          0,
                                          4,
                                          0,
                                          true,
                                          false,
                                          0.085,
                                          AppIconSceneLayout::standard,
                                          shared(iphoneHomeScreenApps())};
    return scene;
}

const AppIconDeviceScene& androidScene() {
    // The one scene with its own corner values: 0.29 is the radius fraction and 0.8 the smoothing,
    // so iconPath builds the studio squircle and its 0.6 fallback isn't used. It also has no page
    // dots.
    static const AppIconDeviceScene scene{AppIconDeviceKind::android,
                                          0.45,
                                          4,
                                          0,
                                          0.15,
                                          0.29,
                                          0.8,
                                          0,
                                          4,
                                          0,
                                          false,
                                          false,
                                          0.085,
                                          AppIconSceneLayout::standard,
                                          shared(androidHomeScreenApps())};
    return scene;
}

const AppIconDeviceScene& macScene() {
    // A landscape screen with a two-column grid flagged as running from the right, and the icon in
    // column 1. Dock slots count from zero, so slot 4 is the fifth of seven. The 0.1 inset is
    // taken from both sides: a slot 100 wide leaves 80 for the artwork. The tile fraction is small
    // because it is relative to the wide screen: 1600 x 0.052 is about 83.
    static const AppIconDeviceScene scene{AppIconDeviceKind::mac,
                                          1.6,
                                          2,
                                          1,
                                          0.052,
                                          std::nullopt,
                                          std::nullopt,
                                          0.1,
                                          7,
                                          4,
                                          false,
                                          true,
                                          0.075,
                                          AppIconSceneLayout::standard,
                                          shared(iphoneHomeScreenApps())};
    return scene;
}

const AppIconDeviceScene& duoOuterScene() {
    // The kind is iphone here too, so code that has to recognise a foldable must look at the
    // layout, through isFoldLayout, and not at the kind. The dock holds three icons instead of
    // four.
    static const AppIconDeviceScene scene{AppIconDeviceKind::iphone,
                                          0.6873156342182891,
                                          4,
                                          0,
                                          0.132,
                                          std::nullopt,
                                          std::nullopt,
                                          0,
                                          3,
                                          0,
                                          true,
                                          false,
                                          0.085,
                                          AppIconSceneLayout::foldOuter,
                                          shared(iphoneHomeScreenApps())};
    return scene;
}

const AppIconDeviceScene& duoInnerScene() {
    // Wider than tall, with twice the columns of the outer screen and tiles about half as large a
    // fraction. A row of tiles therefore covers a similar share of the width: 8 x 0.065 = 0.52
    // here, against 4 x 0.132 = 0.528 outside.
    static const AppIconDeviceScene scene{AppIconDeviceKind::iphone,
                                          1.4215246636771302,
                                          8,
                                          0,
                                          0.065,
                                          std::nullopt,
                                          std::nullopt,
                                          0,
                                          3,
                                          0,
                                          true,
                                          false,
                                          0.085,
                                          AppIconSceneLayout::foldInner,
                                          shared(iphoneHomeScreenApps())};
    return scene;
}

}  // namespace vd
