// The vector generators at 2048 x 2048 against QPainter filling the same shapes straight into an
// image: a version-40 QR code in the fluid style (goal within 1.2x) and a bar chart of 50 labels
// and 8 series (goal within 1.2x). Ours is the whole bake as the generators run it: geometry, the
// recorded picture and its playback off the calling thread, awaited. Each ratio is the median of
// rounds that time both sides back to back.
#include "support/goal_lines.h"
#include "support/paired_timing.h"
#include "support/wait_task.h"

#include "engine/generators/chart/chart_geometry_builder.h"
#include "engine/generators/chart/chart_painter.h"
#include "engine/generators/chart/chart_rasterizer.h"
#include "engine/generators/code/code_rasterizer.h"
#include "engine/generators/code/code_style.h"
#include "engine/generators/code/qr_code_symbol.h"

#include <benchmark/benchmark.h>
#include <nlohmann/json.hpp>

#include <QGuiApplication>
#include <QImage>
#include <QPainter>

#include <algorithm>
#include <chrono>
#include <functional>
#include <memory>
#include <vector>

namespace {

// Draws a large QR code and a bar chart twice each, once through the project's rasterizers and
// once with plain QPainter calls over the same geometry. The inputs are built once in
// function-local statics and shared by both sides, while geometry is rebuilt on each call so both
// sides pay for it. main registers the four functions with Google Benchmark, runs them, then times
// each pair again with timePair to print the ratios.
constexpr int kSide = 2048;

using vd::bench::Pair;
using vd::bench::timePair;

QImage newImage() {
    QImage image(kSide, kSide, QImage::Format_ARGB32_Premultiplied);
    // A QImage built from a size has uninitialized pixels, and the painters below blend over what
    // is there, so it has to be cleared first.
    image.fill(Qt::transparent);
    return image;
}

// Held by shared_ptr because the rasterizer is handed shared ownership for work that runs off this
// thread. After the first call, encoding the symbol costs nothing in later rounds.
const std::shared_ptr<const vd::QrCodeSymbol>& bigQrSymbol() {
    // 2900 bytes at level L need version 40.
    static const auto symbol = std::make_shared<const vd::QrCodeSymbol>(vd::QrCodeSymbol::schema()->fromJson(
        {{"data", std::string(2900, 'q')}, {"ecc", "l"}, {"moduleShape", "fluid"}}));
    return symbol;
}
// The reference stays valid for the whole run, since the static pointer above is never reset.
const vd::QrCodeSymbol& bigQr() {
    return *bigQrSymbol();
}

QImage qrOurs() {
    // Blocks until the finished image is back, so the caller's timing covers the whole bake and
    // not just its start.
    return vd::bench::wait(
        vd::CodeRasterizer::rasterize(bigQrSymbol(), vd::CodeStyle{vd::CodeStyleSpec()}, QSizeF(kSide, kSide)));
}

// The same shapes, filled with QPainter.
QImage qrTheirs() {
    // Built inside the function on purpose for the comparison: the geometry time counts on this
    // side as well.
    const vd::CodeGeometry g = bigQr().geometryFor(QSizeF(kSide, kSide));
    QImage image = newImage();
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    // The white ground goes down first; the black shapes are painted over it.
    painter.fillRect(g.bounds, Qt::white);
    for (const vd::CodeShape& shape : g.shapes) {
        if (const auto* rect = std::get_if<vd::CodeRect>(&shape.shape))
            painter.fillPath(rect->isRounded() ? rect->toRRect().toPath() : [&] {
                QPainterPath p;
                p.addRect(rect->rect);
                return p;
            }(), Qt::black);
        else if (const auto* ring = std::get_if<vd::CodeRing>(&shape.shape)) {
            // Both outlines go into one path, and the odd-even rule leaves the middle empty: with
            // an outer square from 0 to 7 and an inner one from 1 to 6, a point at 3 lies inside
            // two outlines and is not filled. std::get throws if either outline is not a CodeRect.
            QPainterPath p;
            p.setFillRule(Qt::OddEvenFill);
            p.addRect(std::get<vd::CodeRect>(ring->outer).rect);
            p.addRect(std::get<vd::CodeRect>(ring->inner).rect);
            painter.fillPath(p, Qt::black);
        }
    }
    return image;
}

const vd::ChartData& bigData() {
    static const vd::ChartData data = [] {
        std::vector<std::string> labels;
        for (int i = 0; i < 50; ++i) labels.push_back("C" + std::to_string(i));
        std::vector<vd::ChartSeries> series;
        for (int s = 0; s < 8; ++s) {
            vd::ChartSeries one{"Series " + std::to_string(s + 1), {}};
            // Gives fixed, scattered values from 5 to 94, so each run draws the same bars. For i =
            // 3 and s = 2: 111 + 22 = 133, 133 % 90 = 43, plus 5 is 48.
            for (int i = 0; i < 50; ++i) one.values.emplace_back(double((i * 37 + s * 11) % 90 + 5));
            series.push_back(std::move(one));
        }
        return vd::ChartData::fit(labels, series);
    }();
    return data;
}

QImage chartOurs() {
    return vd::bench::wait(vd::ChartRasterizer::rasterize(
        vd::ChartRecipe{vd::ChartKind::bar, bigData(), vd::ChartStyleSpec()}, QSizeF(kSide, kSide)));
}

QImage chartTheirs() {
    const vd::ChartStyleSpec style;
    // Uses the same kind, data, default style and size as chartOurs, so both sides draw the same
    // chart.
    const vd::ChartGeometry g = vd::buildChartGeometry(vd::ChartKind::bar, bigData(), style, QSizeF(kSide, kSide));
    QImage image = newImage();
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    QFont font = painter.font();
    for (const vd::ChartShape& shape : g.shapes) {
        // The result of solid() is dereferenced without a check, so this relies on the default
        // style giving each ink a solid fill.
        const QColor color = QColor::fromRgba(vd::chartFillFor(shape.ink, shape.seriesIndex, style).solid()->color);
        if (const auto* r = std::get_if<vd::ChartRRectShape>(&shape.kind)) {
            painter.fillPath(r->rrect.toPath(), color);
        } else if (const auto* p = std::get_if<vd::ChartPathShape>(&shape.kind)) {
            painter.strokePath(p->path, QPen(color, p->strokeWidth));
        } else {
            // Whatever is neither a rounded rectangle nor a path must be text; a further shape
            // kind would make std::get throw here.
            const auto& t = std::get<vd::ChartTextShape>(shape.kind);
            // Pixel sizes are whole numbers, so the fraction is dropped: 17.6 becomes 17.
            font.setPixelSize(int(t.fontSize));
            painter.setFont(font);
            painter.setPen(color);
            painter.drawText(t.at, t.text);
        }
    }
    return image;
}

// Adapts a function that returns an image to the benchmark's signature. Each image is created and
// destroyed inside the loop, so its allocation is part of the time.
void runWork(benchmark::State& state, const std::function<QImage()>& work) {
    for (auto _ : state) benchmark::DoNotOptimize(work());
}

}  // namespace

int main(int argc, char** argv) {
    // Qt picks its platform plugin while the application object is constructed, so this must come
    // first. The offscreen plugin lets the program run without a display.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    // The four functions share one signature, which gives the pairs one type and lets a single
    // loop register them. Wall time is measured because our side works on other threads.
    for (const auto& [name, work] : {std::pair{"qr v40 fluid", &qrOurs}, std::pair{"qr v40 QPainter", &qrTheirs},
                                     std::pair{"bar chart", &chartOurs}, std::pair{"bar chart QPainter", &chartTheirs}})
        benchmark::RegisterBenchmark(name, runWork, std::function<QImage()>(work))
            ->Unit(benchmark::kMillisecond)
            ->UseRealTime();
    benchmark::Initialize(&argc, argv);
    vd::GoalReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);

    // Runs after the registered cases, so the static symbol and chart data normally exist by now
    // and their construction does not fall into a pair.
    const Pair qr = timePair([] { qrOurs(); }, [] { qrTheirs(); });
    std::printf("qr version 40 fluid %dx%d: %.1f ms, QPainter %.1f ms, ratio %.2f (goal <= 1.2)\n", kSide, kSide,
                qr.ours, qr.theirs, qr.ratio);
    const Pair chart = timePair([] { chartOurs(); }, [] { chartTheirs(); });
    std::printf("bar chart 50 labels x 8 series %dx%d: %.1f ms, QPainter %.1f ms, ratio %.2f (goal <= 1.2)\n", kSide,
                kSide, chart.ours, chart.theirs, chart.ratio);
    return 0;
}
