// Mask refinement: the kernels' defining cases and OpenCV as the reference for morphology, the
// distance transform and feathering.
#include "engine/mask/mask_refine_service.h"

#include <gtest/gtest.h>
#include <opencv2/imgproc.hpp>

#include <cmath>
#include <random>

namespace vd {
namespace {

// A size x size plane holding 255 in rows and columns from up to but not including to, and 0
// elsewhere: square(64, 24, 40) fills 24 to 39 on both axes.
QByteArray square(int size, int from, int to) {
    QByteArray plane(size * size, char(0));
    for (int y = from; y < to; ++y)
        for (int x = from; x < to; ++x) plane[y * size + x] = char(255);
    return plane;
}

// The cast matters: char may be signed, and 255 would then read as -1.
int at(const QByteArray& plane, int width, int x, int y) {
    return std::uint8_t(plane[y * width + x]);
}

// Wraps the plane's own bytes without copying them, so the plane must outlive the Mat and must not
// be resized while it is in use.
cv::Mat matOf(QByteArray& plane, int width, int height) {
    return cv::Mat(height, width, CV_8UC1, plane.data());
}

// mt19937 gives the same numbers for a seed on every platform, so a failing plane can be made
// again from its size and seed.
QByteArray noisyPlane(int width, int height, unsigned seed) {
    std::mt19937 random(seed);
    QByteArray plane(width * height, Qt::Uninitialized);
    for (char& byte : plane) byte = char(random() % 256);
    return plane;
}

// A box of 2r + 1 samples has variance r(r + 1) / 3: 2 for radius 2 and 4 for radius 3. A variance
// of 2 is met exactly, with alpha 0, while 3 lies between the two and takes radius 2 plus a
// fraction.
TEST(MaskRefineTest, ExtendedBoxesMatchTheirVariance) {
    const ExtendedBox two = extendedBoxFor(2);
    EXPECT_EQ(two.radius, 2);
    EXPECT_DOUBLE_EQ(two.alpha, 0);
    EXPECT_EQ(extendedBoxFor(0).radius, 0);
    const ExtendedBox between = extendedBoxFor(3);
    EXPECT_EQ(between.radius, 2);
    EXPECT_GT(between.alpha, 0);
    EXPECT_LT(between.alpha, 1);
}

TEST(MaskRefineTest, ExpandingAHardSquareGrowsItWithSquareThenRoundCorners) {
    const int size = 64;
    const QByteArray plane = square(size, 24, 40);
    // The square covers 24 to 39, so two pixels more reach 22 to 41 and leave 21 and 42 at 0.
    const QByteArray byTwo = expandContractMask(plane, size, size, 2, true);
    EXPECT_EQ(at(byTwo, size, 22, 22), 255) << "square element: the corner grows too";
    EXPECT_EQ(at(byTwo, size, 21, 30), 0);
    EXPECT_EQ(at(byTwo, size, 41, 30), 255);
    EXPECT_EQ(at(byTwo, size, 42, 30), 0);

    const QByteArray byTen = expandContractMask(plane, size, size, 10, true);
    EXPECT_EQ(at(byTen, size, 14, 30), 255) << "grows ten pixels along a side";
    EXPECT_EQ(at(byTen, size, 13, 30), 0);
    // The nearest pixel of the square is (24, 24). From (15, 15) it is about 12.7 away, beyond the
    // ten pixels grown; from (18, 18) it is about 8.5 away and within them.
    EXPECT_EQ(at(byTen, size, 15, 15), 0) << "a round corner leaves the box's corner out";
    EXPECT_EQ(at(byTen, size, 18, 18), 255);
}

TEST(MaskRefineTest, EdgeWidthOfHardAndRampedPlanes) {
    EXPECT_DOUBLE_EQ(estimateEdgeWidth(square(32, 8, 24), 32, 32), 1);
    const int width = 96, height = 8;
    QByteArray ramp(width * height, char(0));
    // Rises from 0 at column 16 to 255 at column 80, about four levels a column; the width
    // expected below is half of those 64 columns.
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) ramp[y * width + x] = char(std::clamp((x - 16) * 255 / 64, 0, 255));
    EXPECT_DOUBLE_EQ(estimateEdgeWidth(ramp, width, height), 32);
}

TEST(MaskRefineTest, StepsThatChangeNothing) {
    const QByteArray plane = noisyPlane(20, 20, 1);
    // Compares addresses, not contents: the result must still share the input's buffer.
    EXPECT_EQ(MaskRefineService::apply(plane, 20, 20, 0).constData(), plane.constData()) << "no step: the input itself";
    EXPECT_EQ(MaskRefineService::apply(plane, 20, 20, 0, 0, 0, 50), plane);
    // A plane solid up to its border tests the edges too: a filter that counted the outside as 0
    // would darken them.
    const QByteArray solid(400, char(255));
    EXPECT_EQ(smoothMaskEdges(solid, 20, 20, 40), solid);
    EXPECT_EQ(gaussianBlurMask(solid, 20, 20, 30), solid);
    EXPECT_EQ(MaskRefineService::apply(solid, 20, 20, 6, 0, 30), solid);
    // The plane holds 400 bytes, and 21 x 20 would need 420.
    EXPECT_THROW(MaskRefineService::apply(plane, 21, 20, 1), std::invalid_argument);
}

TEST(MaskRefineTest, SmallRadiiEqualOpenCvMorphologyByteForByte) {
    // The largest is split into bands across the pool, some of an odd number of rows.
    for (const auto& [width, height] : {std::pair{37, 23}, std::pair{5, 64}, std::pair{1, 9}, std::pair{1031, 517}}) {
        QByteArray plane = noisyPlane(width, height, unsigned(width * height));
        for (int radius = 1; radius <= 3; ++radius) {
            for (const bool expand : {true, false}) {
                QByteArray ours = expandContractMask(plane, width, height, radius, expand);
                cv::Mat theirs;
                // The window reaches radius pixels to each side of its centre. Repeated border
                // pixels add no value that the window does not already hold, so the extreme is
                // that of the pixels inside the plane.
                const cv::Mat element =
                    cv::getStructuringElement(cv::MORPH_RECT, cv::Size(2 * radius + 1, 2 * radius + 1));
                if (expand)
                    cv::dilate(matOf(plane, width, height), theirs, element, {-1, -1}, 1, cv::BORDER_REPLICATE);
                else
                    cv::erode(matOf(plane, width, height), theirs, element, {-1, -1}, 1, cv::BORDER_REPLICATE);
                EXPECT_EQ(cv::countNonZero(matOf(ours, width, height) != theirs), 0)
                    << width << "x" << height << " radius " << radius << (expand ? " dilate" : " erode");
            }
        }
    }
}

TEST(MaskRefineTest, DistanceTransformEqualsOpenCvPrecise) {
    const int width = 61, height = 47;
    QByteArray plane = noisyPlane(width, height, 7);
    for (char& byte : plane) byte = std::uint8_t(byte) < 20 ? char(0) : char(255);
    std::vector<double> field(std::size_t(width * height));
    // Zero pixels are the ones distances are measured to, as in OpenCV. 1e9 marks the rest as not
    // reached yet; it must exceed any real squared distance, here at most 60 * 60 + 46 * 46 =
    // 5716.
    for (int i = 0; i < width * height; ++i) field[i] = plane[i] == 0 ? 0 : 1e9;
    squaredDistanceTransformInPlace(field, width, height);
    cv::Mat theirs;
    cv::distanceTransform(matOf(plane, width, height), theirs, cv::DIST_L2, cv::DIST_MASK_PRECISE, CV_32F);
    double worst = 0;
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            worst = std::max(worst, std::abs(std::sqrt(field[y * width + x]) - theirs.at<float>(y, x)));
    EXPECT_LT(worst, 1e-3);
}

// Wide feathers run three extended boxes a pass, whose cost does not grow with the radius: a
// feather of 120 stays within a few levels of the true Gaussian (three boxes
// are not quite one).
TEST(MaskRefineTest, WideFeathersStayCloseToTheGaussian) {
    struct Case {
        int side, height;
        double feather;
    };
    // The last is wider than tall, so rows and columns cannot stand in for each other.
    for (const auto& [side, height, feather] : {Case{200, 200, 40.0}, Case{400, 400, 120.0}, Case{400, 230, 60.0}}) {
        // left() keeps the first height rows. At 400 x 230 the square's rows 100 to 299 are cut at
        // 230, so it runs into the bottom border and the border handling is compared as well.
        QByteArray plane = square(side, side / 4, 3 * side / 4).left(side * height);
        // The variance is that of a box whose radius is the feather: 40 gives 40 * 41 / 3, about
        // 547, and a sigma of about 23.4.
        const double sigma = std::sqrt(feather * (1 + feather) / 3);
        QByteArray ours = MaskRefineService::apply(plane, side, height, feather);
        cv::Mat theirs;
        cv::GaussianBlur(matOf(plane, side, height), theirs, cv::Size(0, 0), sigma, sigma, cv::BORDER_REPLICATE);
        cv::Mat difference;
        cv::absdiff(matOf(ours, side, height), theirs, difference);
        double worst = 0;
        cv::minMaxLoc(difference, nullptr, &worst);
        EXPECT_LE(worst, 6) << "feather " << feather;
    }
}

TEST(MaskRefineTest, FeatheringIsWithinTwoOfOpenCvGaussian) {
    const int width = 80, height = 60;
    QByteArray plane = square(80, 20, 50).left(width * height);
    for (const double feather : {1.0, 2.0, 5.0, 12.0}) {
        const double variance = feather * (1 + feather) / 3;
        QByteArray ours = MaskRefineService::apply(plane, width, height, feather);
        cv::Mat theirs;
        // An empty kernel size makes OpenCV derive it from sigma, which runs here from about 0.8
        // for feather 1 to about 7.2 for feather 12.
        cv::GaussianBlur(matOf(plane, width, height), theirs, cv::Size(0, 0), std::sqrt(variance), std::sqrt(variance),
                         cv::BORDER_REPLICATE);
        cv::Mat difference;
        cv::absdiff(matOf(ours, width, height), theirs, difference);
        double worst = 0;
        cv::minMaxLoc(difference, nullptr, &worst);
        EXPECT_LE(worst, 2) << "feather " << feather;
    }
}

TEST(MaskRefineTest, SmoothingRoundsAJaggedContourAndKeepsSolidAreas) {
    const int size = 48;
    QByteArray plane = square(size, 12, 36);
    for (int y = 12; y < 36; y += 2) plane[y * size + 36] = char(255);  // a comb of one-pixel teeth
    const QByteArray smoothed = smoothMaskEdges(plane, size, size, 20);
    EXPECT_EQ(at(smoothed, size, 24, 24), 255) << "deep inside stays";
    EXPECT_EQ(at(smoothed, size, 2, 2), 0) << "far outside stays";
    int lowest = 255, highest = 0;
    // Rows 14 to 33 stay clear of the square's corners, where the contour turns. Before smoothing,
    // column 36 alternates between 255 and 0 over them, a spread of 255.
    for (int y = 14; y < 34; ++y) {
        lowest = std::min(lowest, at(smoothed, size, 36, y));
        highest = std::max(highest, at(smoothed, size, 36, y));
    }
    EXPECT_LT(highest - lowest, 128) << "the alternating teeth even out along the contour";
}

}  // namespace
}  // namespace vd
