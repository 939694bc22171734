// Off-screen Filament renders of a lit model against a sky, checked against a committed
// reference picture and against each other; run with VD_WRITE_RENDER_REFERENCE=1 to remake it.
#include "image_comparison_fixture.h"
#include "offscreen_renderer_fixture.h"
#include "support/test_paths.h"
#include "test_stage_fixture.h"

#include <gtest/gtest.h>

#include <QColor>
#include <QString>

#include <memory>

namespace vd::test {
namespace {

constexpr int kWidth = 320;
constexpr int kHeight = 240;
QString referencePath() {
    return sourcePath(VD_TEST_SOURCE_DIR "/reference/lit_box_on_floor.png");
}

void keepForInspection(const QImage& image, const QString& name) {
    image.save(outputDir(QStringLiteral("render")) + '/' + name);
}

int differingPixels(const QImage& a, const QImage& b) {
    int count = 0;
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x) count += a.pixel(x, y) != b.pixel(x, y);
    return count;
}

class OffscreenRenderTest : public ::testing::Test {
  protected:
    void SetUp() override {
        renderer_ = OffscreenRenderer::create(kWidth, kHeight);
        if (!renderer_)
            GTEST_SKIP() << "no X display: Filament's OpenGL back-end needs one "
                            "(run under xvfb-run)";
        stage_ = std::make_unique<TestStage>(*renderer_);
    }

    void TearDown() override {
        stage_.reset();
        renderer_.reset();
    }

    std::unique_ptr<OffscreenRenderer> renderer_;
    std::unique_ptr<TestStage> stage_;
};

TEST_F(OffscreenRenderTest, LitBoxOnFloorMatchesReference) {
    const QImage frame = renderer_->renderFrame();
    keepForInspection(frame, QStringLiteral("lit_box_on_floor_actual.png"));
    if (qEnvironmentVariableIsSet("VD_WRITE_RENDER_REFERENCE")) {
        ASSERT_TRUE(frame.save(referencePath()));
        GTEST_SKIP() << "reference written to " << referencePath().toStdString();
    }
    // What the picture must show, so that a remade reference cannot silently be garbage.
    const QColor box = frame.pixelColor(kWidth / 2, kHeight / 2);
    const QColor sky = frame.pixelColor(kWidth / 2, 4);
    EXPECT_GT(box.red(), box.blue() + 60) << "the orange box is not in the middle";
    EXPECT_GT(sky.blue(), sky.red()) << "the blue sky is not at the top";
    EXPECT_EQ(qAlpha(frame.pixel(0, 0)), 255);

    const QImage reference(referencePath());
    ASSERT_FALSE(reference.isNull()) << "cannot read " << referencePath().toStdString();
    ASSERT_EQ(frame.size(), reference.size());
    const ImageDifference difference = compareImages(frame, reference);
    if (!withinTolerance(difference))
        keepForInspection(differenceImage(frame, reference), QStringLiteral("lit_box_on_floor_difference.png"));
    EXPECT_TRUE(withinTolerance(difference))
        << "mean " << difference.meanAbsolute << " (max " << kMaxMeanAbsolute << "), pixels off "
        << difference.fractionOff << " (max " << kMaxFractionOff << "), worst tile " << difference.worstTileMean
        << " (max " << kMaxTileMean << ")";
}

// Corrupt frames differ from each other in random tiles; good ones repeat bit for bit once the
// shadow map has settled (the first frame's shadow edge may be a level off in a few pixels).
TEST_F(OffscreenRenderTest, RepeatedFramesAreIdentical) {
    const QImage first = renderer_->renderFrame();
    const QImage second = renderer_->renderFrame();
    const QImage third = renderer_->renderFrame();
    EXPECT_TRUE(withinTolerance(compareImages(first, second)));
    EXPECT_EQ(differingPixels(second, third), 0);
}

}  // namespace
}  // namespace vd::test
