/*
 * Works out a popup's top-left corner and the corner it opens from. The panel is first put beside
 * its anchor, then flipped if it would cross the 8 px margin, and last clamped into the window.
 * The flipped side is not tested for room, so in a tight window the clamp can push the panel over
 * its anchor. The alignment is settled before the clamp and does not change with it.
 */
#include "ui/widgets/menu_placement.h"

#include "ui/widgets/range_clamp.h"

#include <algorithm>

namespace vd {

MenuPlacement computeMenuPlacement(const MenuAnchor& anchor, const QSizeF& size, const QSizeF& window) {
    const double w = size.width();
    const double h = size.height();
    const double W = window.width();
    const double H = window.height();
    MenuPlacement placement;
    double left = 0;
    double top = 0;
    if (const auto* point = std::get_if<QPointF>(&anchor)) {
        // The two axes flip separately. With a window 800 wide and a panel 200 wide, a point at x
        // = 700 would end at 900, past 792, so the panel goes to 500 and grows from its right
        // side.
        const bool flipX = point->x() + w > W - 8;
        const bool flipY = point->y() + h > H - 8;
        left = flipX ? point->x() - w : point->x();
        top = flipY ? point->y() - h : point->y();
        placement.alignX = flipX ? 1 : -1;
        placement.alignY = flipY ? 1 : -1;
    } else {
        const auto& [r, kind] = std::get<MenuRectAnchor>(anchor);
        switch (kind) {
            case TessarynMenuAnchor::bottomStart:
            case TessarynMenuAnchor::bottomEnd:
                left = kind == TessarynMenuAnchor::bottomStart ? r.left() : r.right() - w;
                top = r.bottom() + 4;
                placement.alignX = kind == TessarynMenuAnchor::bottomStart ? -1 : 1;
                placement.alignY = -1;
                // Only the vertical side flips here. For an anchor from 530 to 560, a panel 200
                // high and a window 600 high, 764 is past 592, so top becomes 326.
                if (top + h > H - 8) {
                    top = r.top() - h - 4;
                    placement.alignY = 1;
                }
                break;
            case TessarynMenuAnchor::aboveStart:
            case TessarynMenuAnchor::aboveEnd:
                left = kind == TessarynMenuAnchor::aboveStart ? r.left() : r.right() - w;
                // The kinds above the anchor never flip below it; without room there, only the
                // final clamp moves them.
                top = r.top() - h - 4;
                placement.alignX = kind == TessarynMenuAnchor::aboveStart ? -1 : 1;
                placement.alignY = 1;
                break;
            case TessarynMenuAnchor::rightStart:
                left = r.right() + 2;
                top = r.top() - 6;
                placement.alignX = -1;
                placement.alignY = -1;
                // Flips across the anchor with the same gap of 2: an anchor from 500 to 700 with w
                // = 200 and W = 800 gives 298.
                if (left + w > W - 8) {
                    left = r.left() - w - 2;
                    placement.alignX = 1;
                }
                break;
        }
    }
    // A panel larger than the window less the margins is pinned 8 px from the top or left.
    placement.offset =
        QPointF(clampLowerWins(left, 8, std::max(8.0, W - w - 8)), clampLowerWins(top, 8, std::max(8.0, H - h - 8)));
    return placement;
}

}  // namespace vd
