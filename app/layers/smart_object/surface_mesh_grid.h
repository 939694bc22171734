// A surface deformation grid: (cols + 1) x (rows + 1) points, row by row from the top, in the
// layer's coordinates. The body raster is drawn as this grid of triangles.
#pragma once

#include "framework/values/json.h"
#include "layers/base/layer_seams.h"

#include <QRectF>

#include <memory>
#include <optional>
#include <vector>

namespace vd {

class SurfaceMeshGrid : public SurfaceMesh {
  public:
    static constexpr int64_t kMaxPoints = 65536;

    // Throws std::invalid_argument unless cols, rows >= 1, the point count fits kMaxPoints and
    // `points` holds exactly two finite numbers per point.
    SurfaceMeshGrid(int cols, int rows, std::vector<float> points);

    int cols() const { return _cols; }
    int rows() const { return _rows; }
    const std::vector<float>& points() const { return _points; }

    QRectF envelope() const override;
    bool equals(const SurfaceMesh& other) const override;
    size_t hash() const override;

    // The points carried from the old bounds onto the new; the same mesh when they are equal or
    // the old bounds have a zero side.
    std::shared_ptr<const SurfaceMeshGrid> mapped(const QRectF& from, const QRectF& to) const;

    // "cols", "rows", "points".
    Json toJson() const;
    // None unless cols and rows are integers of at least 1, the grid has at most kMaxPoints
    // points and "points" lists exactly their finite coordinates.
    static std::shared_ptr<const SurfaceMeshGrid> fromJson(const Json& json);

  private:
    int _cols;
    int _rows;
    std::vector<float> _points;
};

}  // namespace vd
