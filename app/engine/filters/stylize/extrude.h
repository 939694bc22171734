// Extrude: every grid cell stands out towards the viewer as a shaded block or pyramid of its
// average colour, from a vanishing point at the layer's centre, far ones drawn first. Solids reach
// far beyond their cells, so the whole picture runs at once on one background worker. A grid of
// more than kMaxExtrudeCells cells is refused before any work: each cell costs some 56 bytes and
// its own solid, and a 4096-pixel raster at the smallest size already holds that many.
#pragma once

#include "framework/async/task.h"
#include "engine/filters/engine/cell_grid.h"

#include <QByteArray>
#include <QImage>

#include <cstdint>

namespace vd {

struct FilterRunContext;

inline constexpr std::int64_t kMaxExtrudeCells = std::int64_t(1) << 22;

enum class ExtrudeType { blocks, pyramids };

struct ExtrudeSetup {
    CellGrid grid;
    double vanishingX = 0;
    double vanishingY = 0;
    double halfDiagonal = 1;  // of the visible rectangle, at least 1
    double contentLeft = 0;
    double contentTop = 0;
    double contentRight = 0;
    double contentBottom = 0;
    double depth = 0;  // the largest height, image pixels
    ExtrudeType type = ExtrudeType::blocks;
    bool levelBased = false;
    bool solidFront = false;
    bool maskIncomplete = false;
    std::int64_t seed = 0;
};

// The cells of the grid that cover a width x height image.
std::int64_t extrudeCellCount(int width, int height, const CellGrid& grid);

// Premultiplied RGBA bytes of width x height in, new ones of the same size out; the context is
// tested between groups of solids (FilterCancelledSignal).
QByteArray extrudeRgba(const QByteArray& bytes, int width, int height, const ExtrudeSetup& setup,
                       const FilterRunContext& context);
// Both refuse (FilterRefusal) a grid of more than kMaxExtrudeCells cells.
Task<QImage> extrude(QImage image, const FilterRunContext& context, ExtrudeSetup setup);

}  // namespace vd
