/*
 * Measures how far two pictures are apart in one pass over their pixels, gathering an overall
 * mean, a share of clearly wrong pixels and a mean per tile. The tile means keep a small ruined
 * area from vanishing in the average of a large picture. A separate check holds the three figures
 * against the limits in the header, and a picture of the differences can be made for a person to
 * look at.
 */
#include "image_comparison_fixture.h"

#include <algorithm>
#include <cstdlib>
#include <vector>

namespace vd::test {
namespace {

constexpr int kAmplification = 8;

int channelDifference(const uchar* a, const uchar* b, int channel) {
    return std::abs(int(a[channel]) - int(b[channel]));
}

}  // namespace

ImageDifference compareImages(const QImage& actual, const QImage& expected) {
    // Both are brought to four bytes per pixel, so that 4 * x finds the same channels in either
    // row.
    const QImage a = actual.convertToFormat(QImage::Format_RGBA8888);
    const QImage b = expected.convertToFormat(QImage::Format_RGBA8888);
    // Rounds up so that a partial tile at the edge counts: a height of 240 gives (240 + 63) / 64 =
    // 4 rows, the last 48 pixels high.
    const int tilesX = (a.width() + kTileSize - 1) / kTileSize;
    const int tilesY = (a.height() + kTileSize - 1) / kTileSize;
    std::vector<double> tileSum(static_cast<size_t>(tilesX) * tilesY, 0.0);
    std::vector<int> tileCount(tileSum.size(), 0);
    double total = 0;
    long long pixelsOff = 0;
    for (int y = 0; y < a.height(); ++y) {
        const uchar* rowA = a.constScanLine(y);
        const uchar* rowB = b.constScanLine(y);
        for (int x = 0; x < a.width(); ++x) {
            int sum = 0;
            int worst = 0;
            for (int c = 0; c < 4; ++c) {
                const int d = channelDifference(rowA + 4 * x, rowB + 4 * x, c);
                sum += d;
                worst = std::max(worst, d);
            }
            total += sum;
            pixelsOff += worst > kPixelTolerance;
            const size_t tile = static_cast<size_t>(y / kTileSize) * tilesX + x / kTileSize;
            tileSum[tile] += sum / 4.0;
            ++tileCount[tile];
        }
    }
    const double pixels = double(a.width()) * a.height();
    ImageDifference result;
    result.meanAbsolute = total / (4.0 * pixels);
    result.fractionOff = double(pixelsOff) / pixels;
    for (size_t t = 0; t < tileSum.size(); ++t)
        result.worstTileMean = std::max(result.worstTileMean, tileSum[t] / tileCount[t]);
    return result;
}

bool withinTolerance(const ImageDifference& difference) {
    return difference.meanAbsolute <= kMaxMeanAbsolute && difference.fractionOff <= kMaxFractionOff &&
           difference.worstTileMean <= kMaxTileMean;
}

QImage differenceImage(const QImage& actual, const QImage& expected) {
    const QImage a = actual.convertToFormat(QImage::Format_RGBA8888);
    const QImage b = expected.convertToFormat(QImage::Format_RGBA8888);
    QImage out(a.size(), QImage::Format_RGBA8888);
    for (int y = 0; y < a.height(); ++y) {
        const uchar* rowA = a.constScanLine(y);
        const uchar* rowB = b.constScanLine(y);
        uchar* rowOut = out.scanLine(y);
        for (int x = 0; x < a.width(); ++x) {
            for (int c = 0; c < 3; ++c) {
                const int d = channelDifference(rowA + 4 * x, rowB + 4 * x, c);
                // Differences of 32 levels or more saturate, while 31 gives 248.
                rowOut[4 * x + c] = static_cast<uchar>(std::min(255, kAmplification * d));
            }
            // Alpha is opaque so that the colours show; a difference in alpha alone therefore
            // leaves the pixel black.
            rowOut[4 * x + 3] = 255;
        }
    }
    return out;
}

}  // namespace vd::test
