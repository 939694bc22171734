// Painting home-screen tiles with the canvas: the plate, the finish's gloss and rim light,
// and the tile's vector art.
#pragma once

#include "core/constants/home_screen_app.h"
#include "framework/canvas/canvas.h"

#include <QPainterPath>
#include <QRectF>

namespace vd {

// The art's design box fitted into `rect` with one uniform scale and centred; stroke widths,
// text sizes and shadow offsets follow the rectangle's shortest side.
void paintLayeredArt(Canvas& canvas, const QRectF& rect, const LayeredArt& art);

// Plate over `outline`, gloss, rim light, then the art clipped to the outline (below the
// split of a split plate). A blank app paints nothing; an app with an image paints that
// picture (its `imageSource` cell, else all of it) over the tile, clipped to the outline,
// instead of plate, finish and art.
void paintHomeScreenApp(Canvas& canvas, const QRectF& tile, const QPainterPath& outline, const HomeScreenApp& app,
                        const PlateFinish& finish);

// The outline stroked at 2 % of the tile width, clipped to it, lit from the top.
void paintTileRimLight(Canvas& canvas, const QRectF& tile, const QPainterPath& outline, const PlateFinish& finish);

}  // namespace vd
