// The home screen on which the user's app icon is shown on a device: family, proportions,
// grid and dock layout, where the icon sits, tile size and outline, and the neighbour apps.
#pragma once

#include "core/constants/home_screen_app.h"

#include <QPainterPath>
#include <QRectF>

#include <memory>
#include <optional>
#include <string>

namespace vd {

enum class AppIconDeviceKind { iphone, mac, android };

// Any layout but `standard` is a fold layout.
enum class AppIconSceneLayout { standard, foldOuter, foldInner };

// The tone of the studio's keyline overlay; the studio uses `dark`.
enum class AppIconKeylineTone { light, dark };

// "AppIconKeylineTone." followed by the value's name.
std::string appIconKeylineToneText(AppIconKeylineTone tone);

struct AppIconDeviceScene {
    AppIconDeviceKind kind = AppIconDeviceKind::iphone;
    double screenAspect = 1;  // width / height
    int gridColumns = 4;      // the grid has two rows
    int slotColumn = 0;       // column of the icon in the first row; negative: not in the grid
    double tileFraction = 0;  // tile size over the screen width
    // Present only where tiles use the studio squircle (its corner radius fraction).
    std::optional<double> cornerRadiusFraction{};
    std::optional<double> cornerSmoothing{};  // 0.6 when absent
    double artworkInset = 0;                  // slots shrink by this fraction of their width per side
    int dockCount = 0;
    int dockSlot = 0;  // negative: the icon is not in the dock
    bool showsPageDots = false;
    bool gridFromRight = false;
    double gridTop = 0;  // fraction of the screen height
    AppIconSceneLayout layout = AppIconSceneLayout::standard;
    // The neighbour tiles; shared constants are referenced, not copied.
    std::shared_ptr<const HomeScreenAppSet> apps{};

    bool isFoldLayout() const { return layout != AppIconSceneLayout::standard; }

    // The tile outline in `rect`: the squircle mask, or the studio squircle with the
    // scene's own corner radius fraction when it gives one.
    QPainterPath iconPath(const QRectF& rect) const;

    AppIconDeviceScene copyWith(std::optional<int> dockCount = std::nullopt, std::optional<int> dockSlot = std::nullopt,
                                std::optional<int> slotColumn = std::nullopt) const;

    bool operator==(const AppIconDeviceScene& other) const;
    size_t hash() const;
};

}  // namespace vd
