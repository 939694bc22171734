// Where the copies of a content-along-path layer go: evenly by count or every so many units of
// path length, along the path's first contour.
#pragma once

#include "core/geometry/vector_path.h"

#include <QPointF>
#include <QRectF>
#include <QSizeF>

#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

namespace vd {

enum class ContentSpacingMode : uint8_t { count, spacing };

std::string_view contentSpacingModeName(ContentSpacingMode mode);
std::optional<ContentSpacingMode> contentSpacingModeFromName(std::string_view name);

struct PlacedCopy {
    QPointF position;  // where the item's centre goes
    double rotation = 0;
    double scale = 1;
};

struct ContentPathLayout {
    std::vector<PlacedCopy> copies{};
    QRectF bounds{};  // every copy's turned and scaled item box

    bool isEmpty() const { return copies.empty(); }
};

struct ContentPathParams {
    int64_t count = 8;  // 1..100,000 when used
    bool followPath = true;
    ContentSpacingMode mode = ContentSpacingMode::count;
    double endOffset = 0;
    double itemScale = 1;
    double perpendicularOffset = 0;
    double spacingPx = 60;
    double startOffset = 0;
};

// At most this many copies, whatever the count or spacing asks.
inline constexpr int64_t kMaxContentCopies = 100000;

ContentPathLayout layoutContentAlongPath(const VectorPath& path, const QSizeF& itemSize,
                                         const ContentPathParams& params);
// The layout's bounds; without copies the path's, or (0, 0, 1, 1) when those are empty.
QRectF measureContentAlongPathBounds(const VectorPath& path, const QSizeF& itemSize, const ContentPathParams& params);

}  // namespace vd
