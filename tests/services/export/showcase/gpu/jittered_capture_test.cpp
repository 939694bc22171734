// Enhanced export frames drawn by the real renderer: one capture without the renderer's dithering
// has edges as smooth as eight jittered captures averaged in linear light, smoother than a plain
// capture, and keeps the frame's geometry in place. The frames are left in the temporary folder
// (showcase_jitter_*.png) to be looked at.
#include "services/export/image/showcase_resolve.h"
#include "services/export/showcase/showcase_frame_renderer.h"
#include "services/showcase/renderer/gpu_showcase_backend.h"
#include "services/showcase/renderer/showcase_jitter.h"
#include "services/showcase/renderer/showcase_renderer.h"
#include "services/showcase/renderer/showcase_viewer.h"
#include "services/showcase/renderer/gpu/phone_glb_fixture.h"

#include "support/settle_task.h"

#include <QDir>
#include <QImage>

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <utility>
#include <vector>

namespace vd {
namespace {

using test::settle;

constexpr QSize kSize(128, 96);
constexpr int kReferenceFactor = 4;

ShowcaseRenderState phoneShot(double dofScale) {
    ShowcaseRenderState state;
    state.camera.position = {0.12, 0.06, 0.42};
    state.camera.target = {0.0, 0.0, 0.0};
    state.camera.focalLengthMm = 50;
    // Above zero turns focus blur on; too small to blur a pixel.
    state.lens.dofScale = dofScale;
    return state;
}

double luma(const QByteArray& rgba, int x, int y) {
    const auto* p = reinterpret_cast<const uchar*>(rgba.constData()) + (qsizetype{y} * kSize.width() + x) * 4;
    return 0.2126 * p[0] + 0.7152 * p[1] + 0.0722 * p[2];
}

void save(const QByteArray& rgba, const char* name) {
    QImage image(reinterpret_cast<const uchar*>(rgba.constData()), kSize.width(), kSize.height(),
                 QImage::Format_RGBA8888);
    image.save(QDir::temp().filePath(QString::fromLatin1(name)));
}

// Where the wall meets the floor in each column of [x0, x1): the row of the boundary to a fraction
// of a pixel, from how far each pixel of the band has turned from wall to floor colour.
std::vector<double> horizon(const QByteArray& rgba, int x0, int x1) {
    constexpr int kTop = 44;
    constexpr int kBottom = 80;
    std::vector<double> rows;
    for (int x = x0; x < x1; ++x) {
        const double wall = luma(rgba, x, kTop);
        const double floor = luma(rgba, x, kBottom);
        double row = kTop;
        for (int y = kTop; y <= kBottom; ++y)
            row += 1 - std::clamp((luma(rgba, x, y) - wall) / (floor - wall), 0.0, 1.0);
        rows.push_back(row);
    }
    return rows;
}

// The boundary's mean row, and how far it strays from its best straight line (RMS, pixels): a
// stair-stepped edge strays, a well anti-aliased one hardly.
struct Line {
    double mean = 0;
    double stray = 0;
};

Line fitLine(const std::vector<double>& rows) {
    const double n = static_cast<double>(rows.size());
    double mx = (n - 1) / 2;
    double my = 0;
    for (double r : rows) my += r / n;
    double sxy = 0;
    double sxx = 0;
    for (size_t i = 0; i < rows.size(); ++i) {
        sxy += (static_cast<double>(i) - mx) * (rows[i] - my);
        sxx += (static_cast<double>(i) - mx) * (static_cast<double>(i) - mx);
    }
    const double slope = sxy / sxx;
    double squares = 0;
    for (size_t i = 0; i < rows.size(); ++i) {
        const double r = rows[i] - (my + slope * (static_cast<double>(i) - mx));
        squares += r * r;
    }
    return {my, std::sqrt(squares / n)};
}

// The centre of the phone's dark silhouette above the floor, weighted by darkness.
QPointF silhouetteCentre(const QByteArray& rgba) {
    double sx = 0;
    double sy = 0;
    double total = 0;
    for (int y = 0; y < 60; ++y)
        for (int x = 0; x < kSize.width(); ++x) {
            const double dark = std::clamp((114 - luma(rgba, x, y)) / 114, 0.0, 1.0);
            sx += dark * x;
            sy += dark * y;
            total += dark;
        }
    return {sx / total, sy / total};
}

TEST(JitteredCaptureTest, AnEnhancedFrameIsAsSmoothAsEightJitteredCapturesAndKeepsTheGeometry) {
    if (!showcaseDisplayAvailable()) GTEST_SKIP() << "needs an X display";
    ShowcaseRenderer renderer(std::make_unique<GpuShowcaseBackend>());
    ASSERT_EQ(settle(renderer.probe()), ShowcaseRendererAvailability(ShowcaseAvailable{}));
    settle(renderer.loadDevice({.id = "phone", .modelBytes = test::phoneGlb()}));
    settle(renderer.loadBackdrop({.id = "wall", .modelBytes = test::backdropGlb()}));
    // A dark wall over the light floor: the line between them is what is measured.
    settle(renderer.setBackdrop(0xFF4A505Au));

    const ShowcaseRenderState state = phoneShot(1e-4);
    RendererShowcaseFrameRenderer frames(renderer);
    const QByteArray enhanced = settle(frames.renderFrame(state, kSize, ShowcaseQuality::exportEnhanced));
    const QByteArray single = settle(frames.renderFrame(state, kSize, ShowcaseQuality::exportFast));
    const QByteArray eight =
        showcaseResolveSamples(settle(renderer.renderJitteredFrames(state, kSize, showcaseJitterOffsets(kSize))));
    // Sixteen samples a pixel on a regular grid stand for the true coverage of each pixel.
    const QByteArray large = settle(renderer.renderFrame(state, kSize * kReferenceFactor));
    const QByteArray reference = showcaseDownsample(large, kSize.width() * kReferenceFactor,
                                                    kSize.height() * kReferenceFactor, kReferenceFactor);
    ASSERT_EQ(enhanced.size(), qsizetype{kSize.width()} * kSize.height() * 4);
    ASSERT_EQ(single.size(), enhanced.size());
    for (qsizetype i = 3; i < enhanced.size(); i += 4) ASSERT_EQ(uchar(enhanced[i]), 255);
    save(single, "showcase_jitter_single.png");
    save(enhanced, "showcase_jitter_enhanced.png");
    save(eight, "showcase_jitter_eight.png");
    save(reference, "showcase_jitter_reference.png");

    // The sloping floor line, left and right of the phone.
    for (const auto& [x0, x1] : {std::pair{0, 34}, std::pair{90, kSize.width()}}) {
        const Line one = fitLine(horizon(single, x0, x1));
        const Line mine = fitLine(horizon(enhanced, x0, x1));
        const Line averaged = fitLine(horizon(eight, x0, x1));
        const Line truth = fitLine(horizon(reference, x0, x1));
        const std::string columns = "columns " + std::to_string(x0) + ".." + std::to_string(x1) + ": single " +
                                    std::to_string(one.stray) + ", enhanced " + std::to_string(mine.stray) +
                                    ", eight " + std::to_string(averaged.stray) + ", reference " +
                                    std::to_string(truth.stray);
        // Smoother than a plain capture, and as smooth as eight captures averaged.
        EXPECT_LT(mine.stray, 0.6 * one.stray) << columns;
        EXPECT_LT(mine.stray, 0.05) << columns;
        EXPECT_LT(mine.stray, averaged.stray + 0.01) << columns;
        // Same geometry: the line has not moved.
        EXPECT_NEAR(mine.mean, truth.mean, 0.1) << columns;
        EXPECT_NEAR(mine.mean, averaged.mean, 0.1) << columns;
    }
    const QPointF centre = silhouetteCentre(enhanced);
    const QPointF truth = silhouetteCentre(reference);
    EXPECT_NEAR(centre.x(), truth.x(), 0.25);
    EXPECT_NEAR(centre.y(), truth.y(), 0.25);
}

}  // namespace
}  // namespace vd
