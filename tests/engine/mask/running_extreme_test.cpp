// The running-extreme kernel under grow and shrink at any radius, on byte planes and on RGBA
// images, against OpenCV's rectangle morphology (linked by this suite as the reference).
#include "framework/canvas/kernels/morphology.h"
#include "framework/canvas/kernels/running_extreme.h"

#include <gtest/gtest.h>
#include <opencv2/imgproc.hpp>

#include <random>

namespace vd {
namespace {

cv::Mat noisyMat(int width, int height, int type, unsigned seed) {
    cv::Mat mat(height, width, type);
    cv::theRNG().state = seed;
    cv::randu(mat, 0, 256);
    return mat;
}

cv::Mat rectangle(int rx, int ry) { return cv::getStructuringElement(cv::MORPH_RECT, cv::Size(2 * rx + 1, 2 * ry + 1)); }

// Sizes with partial blocks, a line shorter than the window, more than one column strip and
// enough rows to split across workers; radii on both sides of every block size.
TEST(RunningExtremeTest, PlanesEqualOpenCvAtAnyRadius) {
    for (const auto& [width, height] : {std::pair{37, 23}, std::pair{300, 170}, std::pair{1, 9}, std::pair{9, 1}}) {
        const cv::Mat plane = noisyMat(width, height, CV_8UC1, unsigned(width + height));
        for (const int radius : {1, 4, 11, 50}) {
            for (const bool isMax : {true, false}) {
                cv::Mat ours = plane.clone();
                kernels::runningExtremePass(ours.data, width, height, radius, isMax, true);
                kernels::runningExtremePass(ours.data, width, height, radius, isMax, false);
                cv::Mat theirs;
                if (isMax)
                    cv::dilate(plane, theirs, rectangle(radius, radius), {-1, -1}, 1, cv::BORDER_REPLICATE);
                else
                    cv::erode(plane, theirs, rectangle(radius, radius), {-1, -1}, 1, cv::BORDER_REPLICATE);
                EXPECT_EQ(cv::countNonZero(ours != theirs), 0)
                    << width << "x" << height << " radius " << radius << (isMax ? " max" : " min");
            }
        }
    }
}

// Dilation grows the image by the radii with nothing outside it; erosion keeps its bounds and
// lets only the pixels inside take part.
TEST(RunningExtremeTest, ImageMorphologyEqualsOpenCvPerChannel) {
    const int width = 71, height = 40, rx = 5, ry = 2;
    cv::Mat rgba = noisyMat(width, height, CV_8UC4, 3);
    QImage image(rgba.data, width, height, int(rgba.step), QImage::Format_RGBA8888_Premultiplied);
    for (const bool dilate : {true, false}) {
        const kernels::MorphedImage ours = kernels::morphology(image, rx, ry, dilate);
        cv::Mat theirs;
        if (dilate) {
            cv::Mat padded;
            cv::copyMakeBorder(rgba, padded, ry, ry, rx, rx, cv::BORDER_CONSTANT, cv::Scalar::all(0));
            cv::dilate(padded, theirs, rectangle(rx, ry), {-1, -1}, 1, cv::BORDER_REPLICATE);
            EXPECT_EQ(ours.offset, QPoint(-rx, -ry));
        } else {
            cv::erode(rgba, theirs, rectangle(rx, ry), {-1, -1}, 1, cv::BORDER_REPLICATE);
            EXPECT_EQ(ours.offset, QPoint(0, 0));
        }
        ASSERT_EQ(ours.image.size(), QSize(theirs.cols, theirs.rows));
        const cv::Mat result(theirs.rows, theirs.cols, CV_8UC4, const_cast<uchar*>(ours.image.constBits()),
                             ours.image.bytesPerLine());
        cv::Mat differs;
        cv::compare(result, theirs, differs, cv::CMP_NE);
        EXPECT_EQ(cv::countNonZero(differs.reshape(1)), 0) << (dilate ? "dilate" : "erode");
    }
}

}  // namespace
}  // namespace vd
