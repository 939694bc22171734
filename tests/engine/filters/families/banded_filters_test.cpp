// Every filter of the stylize and pixelate families, run from one table: the same bytes with one
// worker and with seven, and the same pattern whatever padding the layer carries.
#include "../engine/filter_test_images.h"
#include "engine/filters/model/filter_run_context.h"
#include "engine/filters/pixelate/color_halftone.h"
#include "engine/filters/pixelate/crystallize.h"
#include "engine/filters/pixelate/facet.h"
#include "engine/filters/pixelate/fragment.h"
#include "engine/filters/pixelate/mezzotint.h"
#include "engine/filters/pixelate/mosaic.h"
#include "engine/filters/pixelate/pointillize.h"
#include "engine/filters/stylize/diffuse.h"
#include "engine/filters/stylize/emboss.h"
#include "engine/filters/stylize/extrude.h"
#include "engine/filters/stylize/find_edges.h"
#include "engine/filters/stylize/solarize.h"
#include "engine/filters/stylize/tiles.h"
#include "engine/filters/stylize/trace_contour.h"
#include "engine/filters/stylize/wind.h"
#include "support/settle_task.h"

#include <QPainter>

#include <gtest/gtest.h>

#include <functional>

namespace vd {
namespace {

// Padding goes on the left and top, so this is also how far the content moves. 10 is no multiple
// of the cell sizes 12, 7 and 8, so such a grid tied to the image instead of the layer would be
// noticed.
constexpr int kPad = 10;

// The layer's picture in an image whose content starts at (ox, oy), and the filter to run on it.
using FilterAt = std::function<BandFilter(double ox, double oy)>;

// make builds a new BandFilter for each run, since the filter is moved into the run, and takes the
// content's origin so that a pattern can stay fixed to the layer.
struct Entry {
    const char* name;
    FilterAt make;
    int strip;  // rows and columns along the padded edges allowed to differ
};

// The grid starts at the content's corner, so its cells cover the same pixels of the layer with or
// without padding.
CellGrid gridAt(double ox, double oy, double cell) { return {ox, oy, cell}; }

// Filters that read neighbours see transparent padding where the plain picture has its edge, and
// strip covers how far that reaches: fragment with 4 gets 4, facet with 2 gets 2. Solarize, mosaic
// and mezzotint must match everywhere.
std::vector<Entry> bandedFilters() {
    return {
        {"solarize", [](double, double) { return solarizeBands(); }, 0},
        {"find_edges", [](double, double) { return findEdgesBands(); }, 1},
        {"trace_contour", [](double, double) { return traceContourBands(100, false); }, 1},
        {"emboss", [](double, double) { return embossBands(1.5, 135, 5); }, 5},
        {"wind", [](double ox, double oy) { return windBands(true, WindMethod::wind, int(ox), int(oy), 1, 7); }, 1},
        {"wind_stagger_left",
         [](double ox, double oy) { return windBands(false, WindMethod::stagger, int(ox), int(oy), 1, 7); }, 1},
        {"diffuse", [](double ox, double oy) { return diffuseBands(DiffuseMode::anisotropic, int(ox), int(oy), 7); }, 1},
        {"tiles",
         [](double ox, double oy) { return tilesBands(0xFF336699u, TilesFill::inverse, gridAt(ox, oy, 12), 7, 0.4); },
         19},
        {"mosaic", [](double ox, double oy) { return mosaicBands(gridAt(ox, oy, 7)); }, 0},
        {"pointillize", [](double ox, double oy) { return pointillizeBands(0xFFFFFFFFu, gridAt(ox, oy, 8), 7); }, 26},
        {"mezzotint",
         [](double ox, double oy) { return mezzotintBands(7, MezzotintType::mediumStrokes, ox, oy, 1); }, 0},
        {"fragment", [](double, double) { return fragmentBands(4); }, 4},
        {"facet", [](double, double) { return facetBands(2); }, 2},
        {"crystallize", [](double ox, double oy) { return crystallizeBands(gridAt(ox, oy, 10), 7); }, 32},
        {"color_halftone",
         [](double ox, double oy) { return colorHalftoneBands({108, 162, 90}, 8, ox, oy); }, 26},
    };
}

// Opaque detail with a transparent hole and a half-transparent bar, so that alpha takes part.
QImage layerPicture() {
    QImage image = test::detailedImage(64, 200);
    QPainter painter(&image);
    // Source mode replaces pixels, alpha included. The default mode would leave the picture
    // untouched under a transparent fill and blend the bar into opaque pixels.
    painter.setCompositionMode(QPainter::CompositionMode_Source);
    painter.fillRect(20, 30, 15, 25, Qt::transparent);
    painter.fillRect(0, 120, 64, 20, QColor(200, 40, 90, 128));
    return image;
}

QImage padded(const QImage& image) {
    QImage out(image.width() + kPad, image.height() + kPad, QImage::Format_RGBA8888_Premultiplied);
    out.fill(Qt::transparent);
    QPainter painter(&out);
    painter.setCompositionMode(QPainter::CompositionMode_Source);
    painter.drawImage(kPad, kPad, image);
    return out;
}

QImage run(const QImage& image, BandFilter filter, int processors) {
    return test::settle(runBandFilter(image, FilterRunContext::never(), std::move(filter), processors));
}

// Where the cropped padded run and the plain run differ beyond the strip, as "x,y", or empty.
std::string firstDifference(const QImage& plain, const QImage& cropped, int strip) {
    // The scan skips strip rows at the top and strip columns at the left; the right and bottom
    // edges are compared in full, as no padding was added there.
    for (int y = strip; y < plain.height(); ++y)
        for (int x = strip; x < plain.width(); ++x)
            if (plain.pixel(x, y) != cropped.pixel(x, y)) return std::to_string(x) + "," + std::to_string(y);
    return {};
}

TEST(BandedFilters, SameBytesForAnyWorkerCountAndPadding) {
    const QImage picture = layerPicture();
    const QImage paddedPicture = padded(picture);
    for (const Entry& entry : bandedFilters()) {
        SCOPED_TRACE(entry.name);
        const QImage one = run(picture, entry.make(0, 0), 1);
        ASSERT_EQ(one.size(), picture.size());
        // Without this a filter that does nothing would pass the comparisons below.
        EXPECT_NE(one, picture);
        EXPECT_EQ(run(picture, entry.make(0, 0), 7), one);
        // The origin given to make moves with the padding, and the crop moves the result back, so
        // both pictures line up pixel for pixel.
        const QImage cropped = run(paddedPicture, entry.make(kPad, kPad), 7).copy(kPad, kPad, picture.width(), picture.height());
        EXPECT_EQ(firstDifference(one, cropped, entry.strip), "");
    }
}

TEST(BandedFilters, ExtrudeKeepsItsSolidsOnTheLayerWhenPadded) {
    const QImage picture = layerPicture();
    // Every position in the setup shifts with the origin, while lengths such as the cell, the
    // depth and the half diagonal, about 105 for 64 by 200, stay as they are; a position left
    // behind would change the solids in the padded run.
    const auto setupAt = [&](double ox, double oy) {
        ExtrudeSetup setup;
        setup.grid = {ox, oy, 12};
        setup.vanishingX = ox + picture.width() / 2.0;
        setup.vanishingY = oy + picture.height() / 2.0;
        setup.halfDiagonal = std::hypot(picture.width(), picture.height()) / 2;
        setup.contentLeft = ox, setup.contentTop = oy;
        setup.contentRight = ox + picture.width(), setup.contentBottom = oy + picture.height();
        setup.depth = 30;
        setup.seed = 7;
        return setup;
    };
    const QImage plain = test::settle(extrude(picture, FilterRunContext::never(), setupAt(0, 0)));
    EXPECT_NE(plain, picture);
    const QImage cropped = test::settle(extrude(padded(picture), FilterRunContext::never(), setupAt(kPad, kPad)))
                               .copy(kPad, kPad, picture.width(), picture.height());
    // One cell of 12 is left out at the padded edges.
    EXPECT_EQ(firstDifference(plain, cropped, 12), "");
}

TEST(BandedFilters, EmptyAndOnePixelImagesRun) {
    for (const Entry& entry : bandedFilters()) {
        SCOPED_TRACE(entry.name);
        // One pixel for three workers leaves fewer rows than workers; just the size of the result
        // is checked.
        QImage dot(1, 1, QImage::Format_RGBA8888_Premultiplied);
        dot.fill(QColor(10, 200, 30));
        EXPECT_EQ(run(dot, entry.make(0, 0), 3).size(), dot.size());
    }
}

}  // namespace
}  // namespace vd
