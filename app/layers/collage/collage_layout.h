// Where each photo of a collage goes: one cell (a rectangle and a turn) per slot. Pure geometry.
#pragma once

#include <QRectF>

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace vd {

enum class CollageLayout : uint8_t { horizontal, vertical, grid, mosaic, polaroid };

std::string_view collageLayoutName(CollageLayout layout);
std::optional<CollageLayout> collageLayoutFromName(std::string_view name);

struct CollageCell {
    QRectF rect;
    double rotation = 0;  // radians about the rectangle's centre
};

// One cell per slot in slot order, or none when there are no slots or the margin leaves no room.
std::vector<CollageCell> computeCells(const QRectF& bounds, int64_t columns, CollageLayout layout,
                                      const std::vector<double>& aspects, int64_t slotCount, double outerMargin,
                                      double polaroidSeed, double spacing);

// The part of a picture a cell shows: a cover crop of the cell's shape, zoomed (1..8) and
// panned (-1..1 each way), in picture pixels.
QRectF collageCropSrc(double cropX, double cropY, const QRectF& cell, double pictureHeight, double pictureWidth,
                      double zoom);

}  // namespace vd
