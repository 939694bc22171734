// The cursors the host draws itself: zoom in and out, the eyedropper and the eight rotation
// cursors, as pictures with their hot spots (from the upper-left corner, y down).
#pragma once

#include <QImage>
#include <QPoint>

namespace vd {

struct CursorImage {
    QImage image;
    QPoint hotSpot;
};

CursorImage zoomCursorImage(bool zoomIn);
CursorImage eyedropperCursorImage();
// octant 0 to 7: each turns the picture a further 45 degrees clockwise.
CursorImage rotateCursorImage(int octant);

}  // namespace vd
