// The older liquify form, a displacement field sampled at the centres of a gridW x gridH grid of
// cells over an anchor rectangle, turned into the 256 x 256 mesh that is stored today. Each
// field is gridW x gridH samples, row after row from the top, each two little-endian 32-bit
// floats (dx, dy) in anchor units.
#pragma once

#include "framework/values/json.h"
#include "layers/liquify/liquify_mesh.h"

#include <QByteArray>
#include <QPointF>
#include <QRectF>

#include <optional>
#include <span>

namespace vd {

class LiquifyFieldToMesh {
  public:
    // Every vertex of the identity mesh over "anchorRect" moved by the field, with the face field's
    // deltas when one is given, enabled as "isEnabled" says (true when absent). Throws
    // LayerTypeError for a missing or mistyped "gridW", "gridH", "anchorRect" or "isEnabled",
    // LayerIndexError for a grid side outside 1..65536 or a field with fewer samples than the grid,
    // and LayerArgumentError when a moved vertex is not a finite number.
    static LiquifyMesh fromFieldJson(const Json& json, const std::optional<QByteArray>& faceFieldBytes,
                                     const QByteArray& fieldBytes);

    // The field's displacement at (x, y), bilinear between the four nearest cell centres. Points
    // within half a cell of the rectangle's border, or outside it, do not move; nor does anything
    // over a rectangle without area. `field` holds at least gridW x gridH pairs.
    static QPointF bilinearSample(std::span<const float> field, int gridW, int gridH, const QRectF& rect, double x,
                                  double y);
};

}  // namespace vd
