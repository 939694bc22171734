// A 2048 x 2048 alpha plane (a rounded silhouette): the drop shadow's blur pass (the single-plane
// Gaussian its coverage goes through) at sigma 2 and 20 against cv::GaussianBlur of the same plane, and a whole drop
// shadow and a whole outer glow on a cache miss against the same yardstick, all on the same number of threads. Each
// goal is measured in alternating pairs so that both sides see the same load on a shared machine; the median of 9 pairs
// decides. Prints one line per goal with both figures and the ratio.
#include "framework/async/worker_pool.h"
#include "framework/canvas/canvas.h"
#include "framework/canvas/fragment_program.h"
#include "framework/canvas/kernels/gaussian_blur.h"
#include "framework/canvas/programs/builtin_fragment_programs.h"
#include "layers/base/layer_render_context.h"
#include "layers/shape_layer/shape_layer.h"
#include "engine/effects/layer_effect_renderer.h"

#include <benchmark/benchmark.h>
#include <opencv2/core.hpp>
#include <opencv2/imgproc.hpp>

#include <QGuiApplication>
#include <QImage>
#include <QPainter>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <functional>
#include <vector>

namespace {

constexpr int kSide = 2048;

int threadCount() {
    return vd::WorkerPool::shared().workerCount() + 1;
}

const QImage& silhouette() {
    static const QImage image = [] {
        QImage img(kSide, kSide, QImage::Format_RGBA8888_Premultiplied);
        img.fill(Qt::transparent);
        QPainter painter(&img);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setBrush(Qt::white);
        painter.setPen(Qt::NoPen);
        painter.drawRoundedRect(QRectF(256, 256, kSide - 512, kSide - 512), 300, 300);
        return img;
    }();
    return image;
}

double millis(const std::function<void()>& work) {
    const auto start = std::chrono::steady_clock::now();
    work();
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
}

void openCvBlur(double sigma) {
    static const QImage alpha = silhouette().convertToFormat(QImage::Format_Alpha8);
    const cv::Mat src(kSide, kSide, CV_8UC1, const_cast<uchar*>(alpha.constBits()), alpha.bytesPerLine());
    cv::Mat dst;
    cv::GaussianBlur(src, dst, cv::Size(0, 0), sigma, sigma, cv::BORDER_CONSTANT);
    benchmark::DoNotOptimize(dst.data);
}

// The blur the drop shadow runs: its coverage as one alpha plane, blurred outside the image too.
void shadowBlurPass(double sigma) {
    static const QImage alpha = silhouette().convertToFormat(QImage::Format_Alpha8);
    const vd::kernels::BlurredImage blurred = vd::kernels::gaussianBlur(alpha, sigma, sigma, vd::TileMode::decal);
    benchmark::DoNotOptimize(blurred.image.constBits());
}

void wholeEffect(const vd::LayerEffect& effect) {
    vd::LayerCommon common;
    common.id = "bench";
    common.bounds = QRectF(256, 256, kSide - 512, kSide - 512);
    common.effects = {effect};
    const vd::ShapeLayer layer(common, vd::ShapeLayerFields{.fillStyle = vd::FillStyle(vd::SolidFill{0xFF2060D0u})});
    QImage target(kSide, kSide, QImage::Format_RGBA8888_Premultiplied);
    target.fill(Qt::transparent);
    vd::Canvas canvas(target);
    const vd::LayerRenderContext context;
    vd::renderWithEffects(canvas, vd::EffectRenderRequest{.layer = layer, .context = context, .bypassCache = true});
    benchmark::DoNotOptimize(target.constBits());
}

void reportPairs(const char* goal, const std::function<void()>& ours, const std::function<void()>& theirs) {
    ours();
    theirs();
    std::vector<double> a, b, ratios;
    for (int round = 0; round < 9; ++round) {
        a.push_back(millis(ours));
        b.push_back(millis(theirs));
        ratios.push_back(a.back() / b.back());
    }
    std::sort(a.begin(), a.end());
    std::sort(b.begin(), b.end());
    std::sort(ratios.begin(), ratios.end());
    std::printf("%s on %d threads: ours %.1f ms, cv::GaussianBlur %.1f ms, ratio %.2f\n", goal, threadCount(), a[4],
                b[4], ratios[4]);
}

}  // namespace

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    vd::registerBuiltInFragmentPrograms(vd::FragmentProgramRegistry::shared());
    cv::setNumThreads(threadCount());
    reportPairs(
        "shadow blur pass 2048x2048 sigma 2 (goal <= 1.0)", [] { shadowBlurPass(2); }, [] { openCvBlur(2); });
    reportPairs(
        "shadow blur pass 2048x2048 sigma 20 (goal <= 1.0)", [] { shadowBlurPass(20); }, [] { openCvBlur(20); });
    vd::DropShadowEffect shadow;
    shadow.blur = 20;
    shadow.offset = {0, 16};
    reportPairs(
        "whole drop shadow sigma 20 on a cache miss (reported)", [&] { wholeEffect(shadow); }, [] { openCvBlur(20); });
    vd::OuterGlowEffect glow;
    glow.blur = 20;
    reportPairs(
        "whole outer glow sigma 20 on a cache miss (reported)", [&] { wholeEffect(glow); }, [] { openCvBlur(20); });
    return 0;
}
