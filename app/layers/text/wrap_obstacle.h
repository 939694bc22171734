// The outline of another layer that a text layer's lines flow around, in the text layer's box
// space. The wrap pass computes them; they are never saved.
#pragma once

#include "layers/text_wrap/text_wrap.h"

#include <QPolygonF>
#include <QRectF>

#include <vector>

namespace vd {

struct WrapObstacle {
    std::vector<QPolygonF> polygons;
    QRectF bounds;
    TextWrap wrap;

    bool operator==(const WrapObstacle&) const = default;
};

}  // namespace vd
