// The reference comparison passes the small differences of another machine's rasteriser and
// fails a single tile of garbage, the failure that broken multisampling produces.
#include "image_comparison_fixture.h"
#include "support/test_paths.h"

#include <gtest/gtest.h>

#include <QImage>
#include <QRandomGenerator>

#include <functional>

namespace vd::test {
namespace {

QString referencePath() {
    return sourcePath(VD_TEST_SOURCE_DIR "/reference/lit_box_on_floor.png");
}

// One way to alter the reference, with the verdict that withinTolerance must then give.
struct Perturbation {
    const char* name;
    std::function<void(QImage&)> apply;
    bool matches;
};

void fillWithNoise(QImage& image, const QRect& area) {
    // The fixed seed makes the noise the same on each run, so the verdicts cannot vary.
    QRandomGenerator random(7);
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x) image.setPixel(x, y, random.generate() | 0xff000000u);
}

void shiftLevels(QImage& image, int delta, bool alternate) {
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            // With alternate set, the sign flips in a checkerboard, so the overall brightness
            // stays about level while nearly each pixel differs.
            const int d = alternate && (x + y) % 2 ? -delta : delta;
            const QRgb p = image.pixel(x, y);
            image.setPixel(x, y,
                           qRgba(qBound(0, qRed(p) + d, 255), qBound(0, qGreen(p) + d, 255),
                                 qBound(0, qBlue(p) + d, 255), qAlpha(p)));
        }
    }
}

TEST(ImageComparison, ToleratesNoiseAndCatchesGarbageTiles) {
    const QImage reference = QImage(referencePath()).convertToFormat(QImage::Format_RGBA8888);
    ASSERT_FALSE(reference.isNull()) << "cannot read " << referencePath().toStdString();
    const Perturbation cases[] = {
        {"unchanged", [](QImage&) {}, true},
        {"one level of noise everywhere", [](QImage& i) { shiftLevels(i, 1, true); }, true},
        {"a few stray pixels",
         [](QImage& i) {
             // At 320 x 240 these 100 pixels are a share of 0.0013, below the limit of 0.002.
             fillWithNoise(i, {100, 100, 10, 10});
         },
         true},
        {"one 64x64 garbage tile",
         [](QImage& i) {
             fillWithNoise(i, {64, 128, 64, 64});
         },
         false},
        {"a 24x24 garbage patch",
         [](QImage& i) {
             // The patch lies inside one tile, and its 576 pixels are a share of 0.0075, above the
             // limit.
             fillWithNoise(i, {200, 40, 24, 24});
         },
         false},
        {"eight levels darker", [](QImage& i) { shiftLevels(i, -8, false); }, false},
    };
    for (const Perturbation& c : cases) {
        // A deep copy, so that one case's damage does not reach the next.
        QImage actual = reference.copy();
        c.apply(actual);
        const ImageDifference d = compareImages(actual, reference);
        EXPECT_EQ(withinTolerance(d), c.matches)
            << c.name << ": mean " << d.meanAbsolute << ", off " << d.fractionOff << ", tile " << d.worstTileMean;
    }
}

}  // namespace
}  // namespace vd::test
