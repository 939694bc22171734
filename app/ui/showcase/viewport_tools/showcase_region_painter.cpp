#include "ui/showcase/viewport_tools/showcase_region_painter.h"

#include "ui/showcase/viewport_tools/showcase_overlay_strokes.h"

#include <QPainterPath>

namespace vd {

void ShowcaseRegionPainter::paint(QPainter& painter) const {
    const ShowcaseRegionOnFrame region = showcaseRegionOnFrame(frame, key);
    painter.save();
    painter.setClipRect(frame);
    QPainterPath outer;
    outer.addEllipse(region.centre, region.outer, region.outer);
    strokeShowcaseOverlay(painter, outer, dragged ? 2 : 1.5);

    if (region.inner > 2 && region.inner < region.outer - 2) {
        // 24 dashes of 7.5 degrees, every 15 degrees clockwise from the right.
        QPainterPath dashes;
        const QRectF box(region.centre.x() - region.inner, region.centre.y() - region.inner, 2 * region.inner,
                         2 * region.inner);
        for (int i = 0; i < 24; ++i) {
            // Qt's angles run counter-clockwise: a clockwise dash from a starts at -a.
            dashes.arcMoveTo(box, -15.0 * i);
            dashes.arcTo(box, -15.0 * i, -7.5);
        }
        strokeShowcaseOverlay(painter, dashes, 1);
    }

    const double knobRadius = dragged == ShowcaseRegionHandle::resize ? 7 : 6;
    fillShowcaseOverlayDisc(painter, showcaseRegionKnob(region.centre, region.outer), knobRadius, knobRadius + 1.5);
    painter.restore();
}

}  // namespace vd
