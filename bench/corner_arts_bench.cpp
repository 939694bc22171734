// Every corner art painted at 1024 x 1024 and 4096 x 4096, and two goals timed in back-to-back
// pairs so that both sides see the same load: soft glow's blurred oval (sigma 214 at 1000 x 1000)
// against OpenCV's cv::GaussianBlur of the same coverage at the same sigma, and the default tree
// at 4096 x 4096 against QPainter filling its leaf ovals and stroking its branches directly.
#include "framework/canvas/canvas.h"
#include "engine/generators/corner_art/arts/corner_art_installs.h"
#include "engine/generators/corner_art/arts/tree_art.h"
#include "engine/generators/corner_art/corner_art_catalog.h"

#include <benchmark/benchmark.h>
#include <nlohmann/json.hpp>
#include <opencv2/core.hpp>
#include <opencv2/imgproc.hpp>

#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QPainterPath>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <functional>
#include <vector>

namespace {

// Paints each registered corner art at two sizes under Google Benchmark, then compares two of them
// with a reference drawing. paintArt is the common route for our side: it clears the target, wraps
// it in a canvas and paints with the art's default parameters and this one style. The goal
// functions prepare their targets untimed and pass two closures to printPairs, which alternates
// them and prints medians. The arts must be installed before the catalog is read.
const vd::ArtStyle kStyle{{0xFFFF8033, 0xFF3366FF, 0xFFFFCC00}, 1.0, 0xFF000000};

void paintArt(const vd::CornerArt& kind, QImage& target, int64_t seed) {
    // Targets are reused from round to round, so without clearing, each painting would blend over
    // the last one.
    target.fill(0);
    vd::Canvas canvas(target);
    kind.paint(canvas, QSizeF(target.width(), target.height()), kind.schema()->defaults(), kStyle, seed);
}

void artAtSide(benchmark::State& state, std::shared_ptr<const vd::CornerArt> kind) {
    // Allocated outside the loop, so the time covers clearing and painting but not the allocation.
    QImage target(int(state.range(0)), int(state.range(0)), QImage::Format_RGBA8888_Premultiplied);
    for (auto _ : state) {
        paintArt(*kind, target, 5);
        benchmark::DoNotOptimize(target.constBits());
    }
}

double millisecondsOf(const std::function<void()>& run) {
    const auto start = std::chrono::steady_clock::now();
    run();
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
}

// The median of nine back-to-back pairs: ours, theirs and their ratio.
void printPairs(const char* goal, const std::function<void()>& ours, const std::function<void()>& theirs) {
    std::vector<double> a, b, ratios;
    for (int round = 0; round < 9; ++round) {
        a.push_back(millisecondsOf(ours));
        b.push_back(millisecondsOf(theirs));
        // The ratio is taken within a round, before sorting breaks up the pairs, so it can differ
        // from the quotient of the printed medians. Three pairs 10/10, 12/4 and 20/8 have medians
        // 12 and 8, quotient 1.5, but ratios 1, 3 and 2.5 with median 2.5.
        ratios.push_back(a.back() / b.back());
    }
    // Sorts through pointers, so the vectors themselves are ordered. Index 4 is the middle of
    // nine; it must change together with the round count.
    for (auto* list : {&a, &b, &ratios}) std::sort(list->begin(), list->end());
    std::printf("%s: ours %.1f ms, reference %.1f ms, ratio %.2f\n", goal, a[4], b[4], ratios[4]);
}

void softGlowGoal() {
    const auto glow = vd::CornerArtCatalog::find("softGlow");
    QImage target(1000, 1000, QImage::Format_RGBA8888_Premultiplied);
    cv::Mat coverage = cv::Mat::zeros(1000, 1000, CV_8UC1);
    // The ellipse is centred on the top-left pixel with half axes 336 and 273, so just a quarter
    // of it lies in the matrix. It is drawn once, outside the timing.
    cv::ellipse(coverage, cv::Point(0, 0), cv::Size(336, 273), 0, 0, 360, cv::Scalar(255), cv::FILLED, cv::LINE_AA);
    cv::Mat blurred;
    // The zero kernel size makes OpenCV derive it from sigma, and the constant border counts
    // everything outside the matrix as empty.
    printPairs("soft glow 1000x1000 sigma 214 against cv::GaussianBlur", [&] { paintArt(*glow, target, 0); },
               [&] { cv::GaussianBlur(coverage, blurred, cv::Size(0, 0), 214.2, 214.2, cv::BORDER_CONSTANT); });
}

void treeGoal() {
    const auto tree = vd::CornerArtCatalog::find("tree");
    QImage target(4096, 4096, QImage::Format_RGBA8888_Premultiplied);
    const auto direct = [&] {
        // Planning is part of the timed closure, as our side has to plan too. Parameters, size,
        // style and seed 5 must match the paintArt call below, or the two sides would draw
        // different trees.
        const vd::TreeArt::Plan plan =
            vd::TreeArt::plan(tree->schema()->defaults(), QSizeF(4096, 4096), kStyle, 5);
        target.fill(0);
        QPainter painter(&target);
        painter.setRenderHint(QPainter::Antialiasing);
        // Shapes are in the plan's own units. The transform scales positions and also the pen
        // widths used below.
        painter.setTransform(plan.fit);
        for (const vd::TreeArt::Branch& b : plan.branches) {
            QPainterPath curve(b.start);
            curve.quadTo(b.control, b.end);
            painter.strokePath(curve, QPen(QColor::fromRgba(plan.bark), b.startWidth, Qt::SolidLine, Qt::RoundCap));
        }
        // The painter's default pen is a thin black line, which would otherwise outline each leaf.
        painter.setPen(Qt::NoPen);
        for (const vd::TreeArt::Leaf& leaf : plan.leaves) {
            // translate and rotate add to the current transform, so each leaf has to start again
            // from the plan's.
            painter.save();
            painter.translate(leaf.position);
            // The plan's angle is in radians and QPainter wants degrees: pi / 2 becomes 90.
            painter.rotate(leaf.angle * 180 / M_PI);
            painter.setBrush(QColor::fromRgba(leaf.color));
            // Centred on the origin so that the leaf turns about its own middle: length 10 and
            // height 4 give a rectangle from (-5, -2) to (5, 2).
            painter.drawEllipse(QRectF(-leaf.length / 2, -leaf.height / 2, leaf.length, leaf.height));
            painter.restore();
        }
    };
    printPairs("tree 4096x4096 against QPainter drawing its shapes", [&] { paintArt(*tree, target, 5); }, direct);
}

}  // namespace

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    // Has to come before the loop below and both goal functions, which use what they find in the
    // catalog without a null check.
    vd::installCornerArts();
    for (const auto& kind : vd::CornerArtCatalog::all())
        benchmark::RegisterBenchmark(kind->schema()->token().c_str(), artAtSide, kind)
            ->Arg(1024)
            ->Arg(4096)
            ->Unit(benchmark::kMillisecond)
            ->UseRealTime()
            ->Iterations(2);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    softGlowGoal();
    treeGoal();
    benchmark::Shutdown();
    return 0;
}
