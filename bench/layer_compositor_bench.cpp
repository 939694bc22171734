// Thirty opaque 2048 x 2048 image layers in source-over painted through the compositor, against
// thirty plain QPainter draws of the same decoded pictures onto a picture of the same size. The
// goal is at most 1.2 times the plain draws.
#include "engine/compositor/layer_compositor_install.h"
#include "engine/compositor/sibling_compositor.h"
#include "framework/async/task.h"
#include "framework/canvas/canvas.h"
#include "layers/base/layer_render_context.h"
#include "layers/image/image_layer.h"
#include "engine/image/layer_cache/image_layer_cache.h"
#include "engine/image/layer_cache/image_layer_painter.h"
#include "support/goal_lines.h"

#include <benchmark/benchmark.h>

#include <QBuffer>
#include <QEventLoop>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>

#include <algorithm>
#include <chrono>
#include <functional>
#include <random>

namespace {

// Both sides paint the same decoded pictures, so the difference is the cost of the compositor
// itself. fixture() builds the layers once and waits until their pictures are in the image cache,
// which keeps decoding out of the measurements. main() first times alternating pairs for the goal
// line and then runs the same two paints as ordinary registered benchmarks.
constexpr int kSide = 2048;
constexpr int kLayers = 30;

QByteArray noisePng(unsigned seed) {
    QImage image(kSide, kSide, QImage::Format_RGB32);
    std::mt19937 random(seed);
    for (int y = 0; y < kSide; ++y) {
        auto* row = reinterpret_cast<QRgb*>(image.scanLine(y));
        // The OR forces alpha to 255, so each layer completely covers the one below.
        for (int x = 0; x < kSide; ++x) row[x] = 0xFF000000u | (random() & 0xFFFFFFu);
    }
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    // For PNG, Qt reads quality as the inverse of compression, so 100 writes large files quickly.
    image.save(&buffer, "PNG", 100);
    return bytes;
}

struct Fixture {
    std::vector<vd::LayerPtr> layers;
    std::vector<vd::ImagePtr> pictures;
};

// Built on the first call and shared afterwards. The painter and the compositor are installed
// here, before anything is painted. The first call needs a running QGuiApplication, because the
// event loop below depends on it.
Fixture& fixture() {
    static Fixture made = [] {
        Fixture f;
        vd::setLayerBodyPainter(vd::ImageLayer::kind, vd::paintImageLayerBody);
        vd::installLayerCompositor();
        const QByteArray bytes = noisePng(3);
        for (int i = 0; i < kLayers; ++i) {
            vd::LayerCommon common;
            // The ids differ although the bytes are the same, so the cache is asked for thirty
            // separate pictures.
            common.id = "layer" + std::to_string(i);
            common.bounds = QRectF(0, 0, kSide, kSide);
            vd::ImageLayerFields fields;
            fields.sourceWidth = kSide;
            fields.sourceHeight = kSide;
            f.layers.push_back(std::make_shared<vd::ImageLayer>(common, bytes, fields));
            vd::ImageLayerCache& cache = vd::ImageLayerCache::instance();
            // request() is repeated until it reports the picture as ready, and pending events are
            // handled between tries. Only then is get() called.
            QEventLoop loop;
            while (!cache.request(common.id, bytes)) loop.processEvents(QEventLoop::WaitForMoreEvents, 50);
            f.pictures.push_back(cache.get(common.id));
        }
        return f;
    }();
    return made;
}

QImage target() {
    QImage image(kSide, kSide, QImage::Format_RGBA8888_Premultiplied);
    image.fill(Qt::transparent);
    return image;
}

void throughCompositor(QImage& image) {
    vd::Canvas canvas(image);
    vd::LayerRenderContext context;
    // The same layers are painted in every round, so the layer caches are bypassed; a kept result
    // would otherwise stand in for the work being timed.
    context.bypassLayerCaches = true;
    vd::paintLayerSiblings(canvas, fixture().layers, QSizeF(kSide, kSide), context);
}

void plainDraws(QImage& image) {
    // QPainter composes in source-over by default, the same mode as the layers. It is destroyed on
    // return, so finishing the painting is part of the time.
    QPainter painter(&image);
    for (const vd::ImagePtr& picture : fixture().pictures) painter.drawImage(QPointF(0, 0), *picture);
}

double millisecondsOf(const std::function<void()>& work) {
    const auto start = std::chrono::steady_clock::now();
    work();
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
}

void compositor(benchmark::State& state) {
    QImage image = target();
    for (auto _ : state) throughCompositor(image);
}

void painter(benchmark::State& state) {
    QImage image = target();
    for (auto _ : state) plainDraws(image);
}

}  // namespace

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    // Called ahead of all timing, so that the first measured round does not pay for encoding and
    // decoding.
    fixture();
    benchmark::RegisterBenchmark("compositor/30 layers", compositor)->Unit(benchmark::kMillisecond)->UseRealTime();
    benchmark::RegisterBenchmark("qpainter/30 draws", painter)->Unit(benchmark::kMillisecond)->UseRealTime();
    benchmark::Initialize(&argc, argv);
    // Alternating pairs see the same load on a shared machine; the median pair decides.
    QImage a = target(), b = target();
    std::vector<double> ours, plain, ratios;
    for (int round = 0; round < 7; ++round) {
        const double o = millisecondsOf([&] { throughCompositor(a); });
        const double p = millisecondsOf([&] { plainDraws(b); });
        ours.push_back(o);
        plain.push_back(p);
        ratios.push_back(o / p);
    }
    // Each list is sorted on its own, and index 3 is the middle of seven. The printed ratio is
    // thus the median of the pair ratios, not the quotient of the two printed times. With three
    // pairs 10/10, 12/8 and 20/18 the median times are 12 and 10, but the median ratio is 1.11,
    // not 1.2.
    for (auto* values : {&ours, &plain, &ratios}) std::sort(values->begin(), values->end());
    vd::goal("30 opaque 2048x2048 image layers: compositor %.1f ms, QPainter %.1f ms, ratio %.2f (goal <= 1.2)",
             ours[3], plain[3], ratios[3]);
    vd::GoalReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    return 0;
}
