// The run bindings of the pixelate family: stored values turned into pixel units and cell grids
// anchored at the layer content for Color Halftone, Crystallize, Facet, Fragment, Mezzotint,
// Mosaic and Pointillize.
#pragma once

namespace vd {

struct FilterInput;
struct CellGrid;

// Binds the seven filters' runs under their ids.
void bindPixelateFilterRuns();

// A grid of cell source units at the content origin, at least one pixel a cell.
CellGrid gridFor(const FilterInput& input, double cell);
// n source units in whole pixels, at least 1.
int scaledPixels(const FilterInput& input, double n);

}  // namespace vd
