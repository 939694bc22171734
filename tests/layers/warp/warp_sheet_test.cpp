// A sheet of every warp preset drawn as a warped grid, for a person to look at; the checks
// only guard that each preset with a bend moves the grid and stays finite.
#include "layers/warp/warp_geometry.h"

#include "support/test_paths.h"

#include <gtest/gtest.h>
#include <QImage>
#include <QPainter>

#include <cmath>

namespace vd {
namespace {

TEST(WarpSheet, EveryPresetBendsTheGrid) {
    constexpr int kCell = 120, kColumns = 5;
    QImage sheet(kColumns * kCell, 4 * kCell, QImage::Format_ARGB32);
    sheet.fill(Qt::white);
    QPainter painter(&sheet);
    painter.setRenderHint(QPainter::Antialiasing);
    // Sixteen steps over one interval give 17 parameters, used for both rows and columns.
    const std::vector<double> params = warpSampleParams(std::vector<double>{0, 1}, 16);
    for (int index = 0; index < kWarpStyleCount; ++index) {
        const auto style = static_cast<WarpStyle>(index);
        const WarpSpec spec = WarpSpec{}.copyWith(style, 0.5);
        // The 60-pixel square sits 30 pixels inside its cell, which leaves room for the bulge and
        // the label.
        const QRectF rect((index % kColumns) * kCell + 30, (index / kColumns) * kCell + 30, 60, 60);
        const std::vector<float> points = warpPositionsAt(rect, spec, params, params);
        bool moved = false;
        const std::vector<float> rest = restPositionsAt(rect, params, params);
        for (size_t i = 0; i < points.size(); ++i) {
            ASSERT_TRUE(std::isfinite(points[i]));
            // The positions are floats, so a difference up to 1e-4 pixels counts as rounding and
            // not as movement.
            moved = moved || std::abs(points[i] - rest[i]) > 1e-4;
        }
        EXPECT_EQ(moved, style != WarpStyle::none) << warpStyleName(style);
        const size_t side = params.size();
        painter.setPen(QPen(QColor(40, 90, 200), 1));
        // Every fourth grid line is drawn, 0 to 16, but each follows all 16 steps so that curves
        // look smooth.
        for (size_t j = 0; j < side; j += 4)
            for (size_t k = 0; k + 1 < side; ++k) {
                // Points are stored row by row as x, y pairs, hence the factor 2. With side 17, j
                // = 4 and k = 3, a is (4 * 17 + 3) * 2 = 142 on row 4, and c is (3 * 17 + 4) * 2 =
                // 110 on column 4.
                const size_t a = (j * side + k) * 2, b = (j * side + k + 1) * 2;
                const size_t c = (k * side + j) * 2, d = ((k + 1) * side + j) * 2;
                painter.drawLine(QPointF(points[a], points[a + 1]), QPointF(points[b], points[b + 1]));
                painter.drawLine(QPointF(points[c], points[c + 1]), QPointF(points[d], points[d + 1]));
            }
        painter.setPen(Qt::black);
        painter.drawText(QPointF(rect.left() - 20, rect.top() - 12), QString::fromUtf8(warpStyleName(style).data()));
    }
    // Painting must end before the image is read for saving.
    painter.end();
    ASSERT_TRUE(sheet.save(test::outputDir("services_warp") + "/warp_presets.png"));
}

}  // namespace
}  // namespace vd
