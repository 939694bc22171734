// A whole phone home screen at 1320 x 2868 (wallpaper, bars, eight grid and four dock tiles,
// labels, dots, cut-out) painted with the decoy tiles taken from a warm tile cache, against the
// same paint with the cache emptied first, so every tile and the shadow are rasterised anew.
// Prints both times and their ratio.
#include "support/recording_reporter.h"

#include "core/constants/appicon_device_scenes.h"
#include "core/constants/showcase_decoy_apps.h"
#include "services/studio_paint/appicon_home_screen_painter.h"
#include "services/studio_paint/home_screen_tile_cache.h"

#include <benchmark/benchmark.h>

#include <QGuiApplication>
#include <QImage>

#include <cstdio>
#include <memory>

namespace {

constexpr int kWidth = 1320;
constexpr int kHeight = 2868;

vd::AppIconHomeScreenPainter phonePainter() {
    static const QImage icon = [] {
        QImage image(1024, 1024, QImage::Format_RGBA8888_Premultiplied);
        image.fill(QColor(255, 120, 40));
        return image;
    }();
    vd::AppIconHomeScreenPainter painter;
    painter.scene = vd::iphoneScene().copyWith(4);
    painter.icon = icon;
    painter.appName = "Lumen";
    painter.apps = std::shared_ptr<const vd::HomeScreenAppSet>(std::shared_ptr<const vd::HomeScreenAppSet>(),
                                                               &vd::showcaseDecoyAppSet());
    vd::GradientFill gradient;
    gradient.stops = {vd::GradientStop{0xFF3A1C71u, 0}, vd::GradientStop{0xFFFFAF7Bu, 1}};
    painter.backdrop.kind = vd::AppIconBackdropKind::fill;
    painter.backdrop.fill = gradient;
    return painter;
}

void paintOnce(const vd::AppIconHomeScreenPainter& painter, QImage& target) {
    target.fill(Qt::transparent);
    vd::Canvas canvas(target);
    painter.paint(canvas, QSizeF(kWidth, kHeight));
}

void warmCache(benchmark::State& state) {
    const vd::AppIconHomeScreenPainter painter = phonePainter();
    QImage target(kWidth, kHeight, QImage::Format_RGBA8888_Premultiplied);
    vd::HomeScreenTileCache::instance().clear();
    paintOnce(painter, target);
    for (auto _ : state) {
        paintOnce(painter, target);
        benchmark::DoNotOptimize(target.constBits());
    }
}

void coldCache(benchmark::State& state) {
    const vd::AppIconHomeScreenPainter painter = phonePainter();
    QImage target(kWidth, kHeight, QImage::Format_RGBA8888_Premultiplied);
    for (auto _ : state) {
        vd::HomeScreenTileCache::instance().clear();
        paintOnce(painter, target);
        benchmark::DoNotOptimize(target.constBits());
    }
}

// The wallpaper and its shade alone: the part of a warm paint that no tile cache can save.
void wallpaperOnly(benchmark::State& state) {
    vd::AppIconHomeScreenPainter painter = phonePainter();
    painter.layer = vd::AppIconHomeScreenLayer::wallpaper;
    QImage target(kWidth, kHeight, QImage::Format_RGBA8888_Premultiplied);
    for (auto _ : state) {
        paintOnce(painter, target);
        benchmark::DoNotOptimize(target.constBits());
    }
}

BENCHMARK(warmCache)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(2);
BENCHMARK(coldCache)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(2);
BENCHMARK(wallpaperOnly)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(2);

}  // namespace

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    vd::RecordingReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    const auto warm = reporter.times.find("warmCache/min_time:2.000/real_time");
    const auto cold = reporter.times.find("coldCache/min_time:2.000/real_time");
    if (warm != reporter.times.end() && cold != reporter.times.end())
        std::printf("home screen 1320x2868: cold tile cache %.1f ms, warm tile cache %.1f ms, ratio %.2f\n",
                    cold->second, warm->second, cold->second / warm->second);
    benchmark::Shutdown();
    return 0;
}
