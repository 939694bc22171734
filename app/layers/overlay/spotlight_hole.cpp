/*
 * Erases a rectangle or ellipse from the canvas by drawing it with a blend that removes the
 * destination by the source's alpha. A hard edge is drawn directly. A feathered one is rasterised
 * into a coverage mask, blurred there and stretched back over the hole's grown area, so mask size,
 * sigma and target rectangle must all follow one density.
 */
#include "layers/overlay/spotlight_hole.h"

#include "framework/canvas/canvas.h"
#include "framework/canvas/kernels/gaussian_blur.h"
#include "framework/canvas/paint.h"

#include <QImage>
#include <QPainter>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

namespace vd {
namespace {

// The blur's standard deviation in mask pixels once the mask is drawn coarser than the canvas.
constexpr double kMaskSigma = 4;
constexpr int kMaxMaskSide = 4096;

// With dstOut the destination keeps 1 - alpha of itself, so only the paint's alpha counts, not its
// white.
Paint holePaint() {
    Paint paint = Paint::fill(0xFFFFFFFFu);
    paint.blendMode = BlendMode::dstOut;
    return paint;
}

// The hole's coverage over `area` at `density` pixels per unit, blurred, as white with alpha.
QImage blurredHole(const QRectF& hole, bool ellipse, const QRectF& area, double density, double sigma) {
    const int width = std::max(1, int(std::ceil(area.width() * density)));
    const int height = std::max(1, int(std::ceil(area.height() * density)));
    QImage coverage(width, height, QImage::Format_Alpha8);
    coverage.fill(0);
    {
        QPainter painter(&coverage);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(Qt::NoPen);
        painter.setBrush(Qt::black);
        // Scales by the rounded-up mask size rather than by density, so that area fills the mask
        // exactly and drawing the whole mask back onto area does not shift the hole.
        painter.scale(double(width) / area.width(), double(height) / area.height());
        painter.translate(-area.topLeft());
        if (ellipse)
            painter.drawEllipse(hole);
        else
            painter.drawRect(hole);
    }
    // The kernel reads packed rows; the image's rows are padded to four bytes.
    std::vector<uint8_t> packed(size_t(width) * size_t(height));
    for (int y = 0; y < height; ++y) std::copy_n(coverage.constScanLine(y), width, packed.data() + size_t(y) * width);
    std::vector<uint8_t> blurred(packed.size());
    kernels::gaussianBlurPlane(packed.data(), blurred.data(), width, height, sigma, sigma);
    QImage white(width, height, QImage::Format_ARGB32_Premultiplied);
    for (int y = 0; y < height; ++y) {
        const uint8_t* in = blurred.data() + size_t(y) * width;
        auto* out = reinterpret_cast<QRgb*>(white.scanLine(y));
        // Premultiplied white repeats the alpha in each channel: coverage 128 becomes (128, 128,
        // 128, 128).
        for (int x = 0; x < width; ++x) out[x] = qRgba(in[x], in[x], in[x], in[x]);
    }
    return white;
}

}  // namespace

void cutSpotlightHole(Canvas& canvas, const QRectF& hole, bool ellipse, double feather) {
    // Written as a negation so that a NaN feather also takes the hard edge.
    if (!(feather > 0)) {
        if (ellipse)
            canvas.drawOval(hole, holePaint());
        else
            canvas.drawRect(hole, holePaint());
        return;
    }
    const double deviceScale = std::sqrt(std::abs(canvas.transform().determinant()));
    // Three standard deviations hold nearly all of a Gaussian; a narrower margin would cut the
    // soft edge off visibly.
    const double reach = 3 * feather;
    const QRectF area = hole.adjusted(-reach, -reach, reach, reach);
    const double longer = std::max(area.width(), area.height());
    // The coarsest limit wins. A 1000 by 600 hole with feather 400 at scale 1 has an area of 3400
    // by 3000 and candidates 1, 0.01 and about 1.2, giving a mask of about 34 by 30 and a sigma of
    // 4. With feather 2 the density stays 1 and the sigma is 2.
    const double density = std::min({deviceScale > 0 ? deviceScale : 1.0, kMaskSigma / feather, kMaxMaskSide / longer});
    const QImage mask = blurredHole(hole, ellipse, area, density, feather * density);
    if (mask.isNull()) return;
    Paint paint = holePaint();
    paint.filterQuality = FilterQuality::low;
    canvas.drawImageRect(mask, QRectF(0, 0, mask.width(), mask.height()), area, paint);
}

}  // namespace vd
