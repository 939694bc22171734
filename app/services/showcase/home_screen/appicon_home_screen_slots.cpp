/*
 * Computes from a scene's fractions and one screen rectangle where the dock icons and the grid
 * icons lie. The sizes derive from the icon side, which is the tile fraction times the rectangle's
 * width, so a layout scales with the screen it is drawn on. appIconDockLayout picks one of three
 * dock builders and appIconGridBoxes lays out up to two rows. appIconHomeScreenSlots then takes
 * the user's own icon out of both results and shrinks it to its artwork box. Nothing is stored
 * between calls, so equal input gives equal boxes.
 */
#include "services/showcase/home_screen/appicon_home_screen_slots.h"

#include <algorithm>

namespace vd {
namespace {

double iconSide(const AppIconDeviceScene& scene, const QRectF& rect) {
    return scene.tileFraction * rect.width();
}

// Stacks the slots in one vertical plate centred on the fold column. With four slots the plate is
// 4 sides plus 5 insets high, which is 5.15 sides. A negative dock count is treated as zero and
// leaves a plate without slots.
AppIconDockLayout sideDock(const AppIconDeviceScene& scene, const QRectF& rect) {
    const double side = 0.82 * iconSide(scene, rect);
    const double inset = 0.23 * side;
    const int n = std::max(scene.dockCount, 0);
    const double width = 2 * inset + side;
    const double height = n * side + (n + 1) * inset;
    const QPointF centre(appIconFoldColumnX(scene, rect), rect.top() + 0.566 * rect.height());
    const QRectF plate(centre.x() - width / 2, centre.y() - height / 2, width, height);
    AppIconDockLayout layout{{}, inset, plate};
    for (int i = 0; i < n; ++i)
        layout.slotBoxes.emplace_back(plate.left() + inset, plate.top() + inset + i * (side + inset), side, side);
    return layout;
}

AppIconDockLayout phoneDock(const AppIconDeviceScene& scene, const QRectF& rect) {
    const double unit = appIconPhoneUnit(scene, rect);
    const double s = iconSide(scene, rect);
    const double margin = 0.04 * unit;
    const double plateHeight = 0.264 * unit;
    const QRectF plate(rect.left() + margin, rect.bottom() - margin - plateHeight, rect.width() - 2 * margin,
                       plateHeight);
    // The icon side is 0.157 of the unit, so this comes to (0.264 - 0.157) / 2 = 0.0535 units. The
    // same inset is used above the icons and at both ends of the row.
    const double inset = (plateHeight - s) / 2;
    const int n = std::max(scene.dockCount, 0);
    double gap = 0;
    double first = plate.left() + inset;
    // Spreading the icons divides by n - 1, so a single icon takes the other branch and is centred
    // on the plate.
    if (n >= 2) {
        gap = (plate.width() - 2 * inset - n * s) / (n - 1);
    } else {
        first = plate.center().x() - s / 2;
    }
    AppIconDockLayout layout{{}, inset, plate};
    for (int i = 0; i < n; ++i) layout.slotBoxes.emplace_back(first + i * (s + gap), plate.top() + inset, s, s);
    return layout;
}

AppIconDockLayout barDock(const AppIconDeviceScene& scene, const QRectF& rect) {
    const bool mac = scene.kind == AppIconDeviceKind::mac;
    const int n = std::max(scene.dockCount, 0);
    const double g = mac ? 0.16 : 0.24;
    // The plate is f × (n × (1 + g) + g) screen widths wide, so on a mac the cap keeps it within
    // 80 % of the screen. Ten icons give 0.8 / 11.76, or about 0.068, and a larger tile fraction
    // is reduced to that. Other devices have no cap.
    const double f = mac ? std::min(scene.tileFraction, 0.8 / (n * (1 + g) + g)) : 0.95 * scene.tileFraction;
    const double t = f * rect.width();
    const double gap = g * t;
    const double width = n * (t + gap) + gap;
    const double height = 2 * gap + t;
    const double bottom = rect.bottom() - (mac ? 0.018 : 0.028) * rect.height();
    const QRectF plate(rect.center().x() - width / 2, bottom - height, width, height);
    AppIconDockLayout layout{{}, gap, plate};
    for (int i = 0; i < n; ++i)
        layout.slotBoxes.emplace_back(plate.left() + gap + i * (t + gap), plate.top() + gap, t, t);
    return layout;
}

}  // namespace

double appIconPhoneUnit(const AppIconDeviceScene& scene, const QRectF& rect) {
    return rect.width() * scene.tileFraction / 0.157;
}

bool appIconSceneIsFold(const AppIconDeviceScene& scene) {
    return scene.layout != AppIconSceneLayout::standard;
}

double appIconFoldColumnX(const AppIconDeviceScene& scene, const QRectF& rect) {
    return rect.right() - 0.8 * iconSide(scene, rect);
}

QRectF appIconArtworkBox(const AppIconDeviceScene& scene, const QRectF& box) {
    // A zero or negative inset means the artwork fills the whole box.
    if (scene.artworkInset <= 0) return box;
    const double inset = box.width() * scene.artworkInset;
    return box.adjusted(inset, inset, -inset, -inset);
}

double appIconDockPlateRadius(const AppIconDeviceScene& scene, const QRectF& plate) {
    // The shorter side is used so that the radius suits both a tall side dock and a wide bottom
    // dock.
    return std::min(plate.width(), plate.height()) * (scene.kind == AppIconDeviceKind::iphone ? 0.32 : 0.3);
}

AppIconDockLayout appIconDockLayout(const AppIconDeviceScene& scene, const QRectF& rect) {
    // Must be tested before the kind: an iphone scene with a fold layout gets the side dock, not
    // the phone dock.
    if (appIconSceneIsFold(scene)) return sideDock(scene, rect);
    if (scene.kind == AppIconDeviceKind::iphone) return phoneDock(scene, rect);
    return barDock(scene, rect);
}

std::vector<QRectF> appIconGridBoxes(const AppIconDeviceScene& scene, const QRectF& rect) {
    const double s = iconSide(scene, rect);
    const double pitch = 1.72 * s;
    const int columns = std::max(scene.gridColumns, 0);
    const double limit = rect.bottom() - 0.16 * rect.height();
    double x0 = 0;
    double columnPitch = 0;
    if (appIconSceneIsFold(scene)) {
        x0 = rect.left() + (scene.layout == AppIconSceneLayout::foldInner ? 1.73 : 0.96) * s;
        const double plateLeft = sideDock(scene, rect).plate.left();
        // Columns stand 1.67 icons apart unless that would crowd the side dock. The second value
        // puts the last column's centre 0.75 icons left of the plate, which leaves a quarter icon
        // free between them. The max avoids a division by zero when there is only one column.
        columnPitch = std::min(1.67 * s, (plateLeft - 0.75 * s - x0) / std::max(columns - 1, 1));
    }
    std::vector<QRectF> boxes;
    for (int i = 0; i < 2; ++i) {
        for (int j = 0; j < columns; ++j) {
            double cx = 0;
            double cy = 0;
            if (appIconSceneIsFold(scene)) {
                cy = rect.top() + 1.4 * s + i * pitch;
                cx = x0 + j * columnPitch;
            } else {
                // In standard scenes gridTop places the upper edge of the first row, hence the
                // added half icon to reach the centre.
                cy = rect.top() + scene.gridTop * rect.height() + i * pitch + s / 2;
                // Counted from the right, the last column has its centre 0.95 icons inside a
                // margin of 2 % of the width, and the others follow leftwards at 1.9 icons.
                // Otherwise the columns share the full width equally.
                cx = scene.gridFromRight ? rect.right() - 0.02 * rect.width() - (columns - j - 0.5) * 1.9 * s
                                         : rect.left() + (j + 0.5) * rect.width() / columns;
            }
            const QRectF box(cx - s / 2, cy - s / 2, s, s);
            // All boxes of a row share one bottom, so this drops whole rows: the result holds
            // none, one row or two rows of boxes.
            if (box.bottom() > limit) return boxes;
            boxes.push_back(box);
        }
    }
    return boxes;
}

AppIconHomeScreenSlots appIconHomeScreenSlots(const AppIconDeviceScene& scene, const QRectF& rect) {
    AppIconHomeScreenSlots result;
    const std::vector<QRectF> grid = appIconGridBoxes(scene, rect);
    // The index runs through the flat row-order list, so a value of gridColumns or more falls in
    // the second row. If that row was cut off, the grid slot stays empty.
    if (scene.slotColumn >= 0 && scene.slotColumn < static_cast<int>(grid.size()))
        result.grid = appIconArtworkBox(scene, grid[static_cast<size_t>(scene.slotColumn)]);
    // Each dock builder makes exactly dockCount boxes for a positive count, so this range check
    // also covers the access below.
    if (scene.dockSlot >= 0 && scene.dockSlot < scene.dockCount) {
        const AppIconDockLayout dock = appIconDockLayout(scene, rect);
        result.dock = appIconArtworkBox(scene, dock.slotBoxes[static_cast<size_t>(scene.dockSlot)]);
    }
    return result;
}

}  // namespace vd
