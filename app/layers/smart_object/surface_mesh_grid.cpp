/*
 * Keeps a checked grid of points and measures, compares, rescales and stores it. The constructor
 * is the gate: it throws on a bad size, list or number, so the other methods read the points
 * without checking them again. No method changes a grid afterwards; mapped returns a new one.
 * fromJson makes the same checks before it constructs, so bad input gives null instead of an
 * exception.
 */
#include "layers/smart_object/surface_mesh_grid.h"

#include "framework/values/hash_combine.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cmath>
#include <stdexcept>

namespace vd {
namespace {

// The point count of a grid, or none when it is out of range.
std::optional<int64_t> pointCount(int64_t cols, int64_t rows) {
    // Each side is bounded before the product, so neither the additions nor the multiplication can
    // overflow int64_t.
    if (cols < 1 || rows < 1 || cols > SurfaceMeshGrid::kMaxPoints || rows > SurfaceMeshGrid::kMaxPoints)
        return std::nullopt;
    // Neighbouring cells share points, hence one more point than cells each way: 255 x 255 gives
    // 256 * 256 = 65536, just accepted, and 256 x 255 gives 65792, refused.
    const int64_t count = (cols + 1) * (rows + 1);
    if (count > SurfaceMeshGrid::kMaxPoints) return std::nullopt;
    return count;
}

}  // namespace

SurfaceMeshGrid::SurfaceMeshGrid(int cols, int rows, std::vector<float> points)
    : _cols(cols), _rows(rows), _points(std::move(points)) {
    const std::optional<int64_t> count = pointCount(cols, rows);
    if (!count) throw std::invalid_argument("SurfaceMesh: the grid size is out of range");
    if (static_cast<int64_t>(_points.size()) != 2 * *count)
        throw std::invalid_argument("SurfaceMesh: the point list does not match the grid");
    for (float& v : _points) {
        if (!std::isfinite(v)) throw std::invalid_argument("SurfaceMesh: points must be finite");
        // Turns -0 into +0; the two compare equal, so equal meshes are also written alike.
        if (v == 0.0f) v = 0.0f;
    }
}

QRectF SurfaceMeshGrid::envelope() const {
    // The first point can be read unchecked because the smallest grid, 1 x 1, already has four.
    float minX = _points[0], maxX = _points[0], minY = _points[1], maxY = _points[1];
    for (size_t i = 0; i + 1 < _points.size(); i += 2) {
        minX = std::min(minX, _points[i]);
        maxX = std::max(maxX, _points[i]);
        minY = std::min(minY, _points[i + 1]);
        maxY = std::max(maxY, _points[i + 1]);
    }
    return QRectF(QPointF(minX, minY), QPointF(maxX, maxY));
}

bool SurfaceMeshGrid::equals(const SurfaceMesh& other) const {
    const auto* mesh = dynamic_cast<const SurfaceMeshGrid*>(&other);
    return mesh != nullptr && _cols == mesh->_cols && _rows == mesh->_rows && _points == mesh->_points;
}

size_t SurfaceMeshGrid::hash() const {
    // The sides go in first: 3 x 1 and 1 x 3 grids both hold eight points and may have the same
    // list.
    size_t h = hashCombine(static_cast<size_t>(_cols), static_cast<size_t>(_rows));
    for (float v : _points) h = hashCombine(h, std::hash<float>{}(v));
    return h;
}

std::shared_ptr<const SurfaceMeshGrid> SurfaceMeshGrid::mapped(const QRectF& from, const QRectF& to) const {
    // A zero side would make the divisions below infinite or NaN. QRectF compares approximately,
    // so a minute change of bounds also yields a plain copy.
    if (from == to || from.width() == 0 || from.height() == 0) return std::make_shared<const SurfaceMeshGrid>(*this);
    const double sx = to.width() / from.width();
    const double sy = to.height() / from.height();
    std::vector<float> points(_points.size());
    for (size_t i = 0; i + 1 < _points.size(); i += 2) {
        // From (0, 0, 100, 50) to (10, 20, 200, 50) sx is 2 and sy is 1, so the point (50, 25)
        // lands on (110, 45).
        points[i] = static_cast<float>(to.left() + (_points[i] - from.left()) * sx);
        points[i + 1] = static_cast<float>(to.top() + (_points[i + 1] - from.top()) * sy);
    }
    return std::make_shared<const SurfaceMeshGrid>(_cols, _rows, std::move(points));
}

Json SurfaceMeshGrid::toJson() const {
    Json points = Json::array();
    // Widening to double is exact, so fromJson narrows back to the same float.
    for (float v : _points) points.push_back(static_cast<double>(v));
    return Json::object({{"cols", _cols}, {"rows", _rows}, {"points", std::move(points)}});
}

std::shared_ptr<const SurfaceMeshGrid> SurfaceMeshGrid::fromJson(const Json& json) {
    if (!json.is_object()) return nullptr;
    const auto cols = json.find("cols");
    const auto rows = json.find("rows");
    const auto list = json.find("points");
    if (cols == json.end() || rows == json.end() || list == json.end()) return nullptr;
    if (!cols->is_number_integer() || !rows->is_number_integer() || !list->is_array()) return nullptr;
    const int64_t c = cols->get<int64_t>();
    const int64_t r = rows->get<int64_t>();
    // Checked before the list is walked, so a huge grid costs nothing.
    const std::optional<int64_t> count = pointCount(c, r);
    if (!count || static_cast<int64_t>(list->size()) != 2 * *count) return nullptr;
    std::vector<float> points;
    points.reserve(list->size());
    for (const Json& v : *list) {
        if (!v.is_number()) return nullptr;
        const double d = v.get<double>();
        if (!std::isfinite(d)) return nullptr;
        const float f = static_cast<float>(d);
        if (!std::isfinite(f)) return nullptr;  // beyond float's range
        points.push_back(f);
    }
    // The casts to int lose nothing, as pointCount has bounded both sides.
    return std::make_shared<const SurfaceMeshGrid>(static_cast<int>(c), static_cast<int>(r), std::move(points));
}

}  // namespace vd
