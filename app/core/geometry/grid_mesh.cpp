#include "core/geometry/grid_mesh.h"

#include "framework/threads/mutex.h"

#include <stdexcept>
#include <string>
#include <unordered_map>

namespace vd {
namespace {

void checkGrid(int columns, int rows) {
    if (columns < 1 || rows < 1 || static_cast<int64_t>(columns) * rows > kMaxGridVertices) {
        throw std::invalid_argument("grid mesh: " + std::to_string(columns) + " x " + std::to_string(rows) +
                                    " vertices is outside 1 .. 65536");
    }
}

std::vector<uint16_t> buildIndices(int columns, int rows) {
    std::vector<uint16_t> indices;
    indices.reserve(static_cast<size_t>(columns - 1) * (rows - 1) * 6);
    for (int j = 0; j + 1 < rows; ++j) {
        for (int k = 0; k + 1 < columns; ++k) {
            const int a = j * columns + k;
            for (int index : {a, a + 1, a + columns, a + columns, a + 1, a + columns + 1}) {
                indices.push_back(static_cast<uint16_t>(index));
            }
        }
    }
    return indices;
}

struct IndexCache {
    Mutex mutex;
    std::unordered_map<int64_t, std::vector<uint16_t>> lists GUARDED_BY(mutex);
};

}  // namespace

const std::vector<uint16_t>& gridTriangleIndices(int columns, int rows) {
    checkGrid(columns, rows);
    static IndexCache cache;
    const int64_t key = static_cast<int64_t>(columns) * 100000 + rows;
    MutexLock lock(cache.mutex);
    auto it = cache.lists.find(key);
    // Never erased, so the list outlives the lock and stays valid for the caller.
    if (it == cache.lists.end()) it = cache.lists.emplace(key, buildIndices(columns, rows)).first;
    return it->second;
}

std::vector<float> gridRestPositions(const QRectF& rect, int columns, int rows) {
    checkGrid(columns, rows);
    const double stepX = columns < 2 ? 0.0 : rect.width() / (columns - 1);
    const double stepY = rows < 2 ? 0.0 : rect.height() / (rows - 1);
    std::vector<float> positions(static_cast<size_t>(columns) * rows * 2);
    for (int j = 0; j < rows; ++j) {
        for (int k = 0; k < columns; ++k) {
            const size_t at = (static_cast<size_t>(j) * columns + k) * 2;
            positions[at] = static_cast<float>(rect.left() + k * stepX);
            positions[at + 1] = static_cast<float>(rect.top() + j * stepY);
        }
    }
    return positions;
}

}  // namespace vd
