// The text wrap pass runs on every change of a page. On a page it has already wrapped it must cost
// about what walking the tree costs: 200 layers, 20 wrapping shapes and 10 wrapped texts.
#include "support/recording_reporter.h"
#include "layers/group/group_layer.h"
#include "layers/shape_layer/shape_layer.h"
#include "layers/text/text_layer.h"
#include "layers/text_wrap/kinds/layer_text_wrap_gate.h"
#include "layers/text_wrap/pass/text_wrap_pass.h"

#include <benchmark/benchmark.h>
#include <glm/gtc/matrix_transform.hpp>

#include <QGuiApplication>

#include <cstdio>

namespace {

using vd::LayerPtr;

vd::LayerCommon placed(int serial, QRectF bounds) {
    vd::LayerCommon common;
    common.id = "layer" + std::to_string(serial);
    common.bounds = bounds;
    common.transform = glm::translate(glm::dmat4(1.0), glm::dvec3(serial % 7, serial % 5, 0.0));
    return common;
}

// Ten groups, each with two wrapping circles, one paragraph and sixteen plain shapes.
std::vector<LayerPtr> makePage() {
    std::vector<LayerPtr> page;
    int serial = 0;
    for (int g = 0; g < 10; ++g) {
        std::vector<LayerPtr> children;
        const double top = g * 400.0;
        for (int c = 0; c < 18; ++c) {
            vd::ShapeLayerFields fields;
            fields.shapeType = c < 2 ? vd::ShapeType::ellipse : vd::ShapeType::rectangle;
            LayerPtr shape = std::make_shared<vd::ShapeLayer>(
                placed(serial++, QRectF(c < 2 ? 60 + c * 300 : 900, top + 40, 120, 120)), fields);
            if (c < 2) shape = vd::withTextWrap(shape, vd::TextWrap{}.copyWith(vd::TextWrapMode::contour));
            children.push_back(shape);
        }
        vd::TextLayerFields text;
        text.content = QStringLiteral("A paragraph that flows around the two circles of its group, line by line.");
        text.hasFixedWidth = true;
        children.push_back(std::make_shared<vd::TextLayer>(placed(serial++, QRectF(0, top, 600, 60)), text));
        page.push_back(std::make_shared<vd::GroupLayer>(placed(serial++, {}), std::move(children)));
    }
    return page;
}

const std::vector<LayerPtr>& settledPage() {
    static const std::vector<LayerPtr> page = [] {
        const vd::WrapPolygonsFor none = [](const vd::EditorLayer&) { return std::optional<std::vector<QPolygonF>>(); };
        std::vector<LayerPtr> layers = makePage();
        for (int pass = 0; pass < 4; ++pass)
            if (std::optional<std::vector<LayerPtr>> next = vd::applyTextWrap(layers, 1, none)) layers = std::move(*next);
        return layers;
    }();
    return page;
}

size_t countLayers(const std::vector<LayerPtr>& layers) {
    size_t count = 0;
    for (const LayerPtr& layer : layers) {
        ++count;
        if (const auto* group = dynamic_cast<const vd::GroupLayer*>(layer.get())) count += countLayers(group->children());
    }
    return count;
}

void wrapPass(benchmark::State& state) {
    const vd::WrapPolygonsFor none = [](const vd::EditorLayer&) { return std::optional<std::vector<QPolygonF>>(); };
    const std::vector<LayerPtr>& page = settledPage();
    for (auto _ : state) benchmark::DoNotOptimize(vd::applyTextWrap(page, 1, none));
}

void plainWalk(benchmark::State& state) {
    const std::vector<LayerPtr>& page = settledPage();
    for (auto _ : state) benchmark::DoNotOptimize(countLayers(page));
}

BENCHMARK(wrapPass)->Unit(benchmark::kMicrosecond)->UseRealTime()->MinTime(1);
BENCHMARK(plainWalk)->Unit(benchmark::kMicrosecond)->UseRealTime()->MinTime(1);

}  // namespace

int main(int argc, char** argv) {
    QGuiApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    vd::RecordingReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    const double mine = reporter.times["wrapPass/min_time:1.000/real_time"];
    const double plain = reporter.times["plainWalk/min_time:1.000/real_time"];
    std::printf("text wrap pass over an unchanged %zu-layer page: %.2f us, plain walk of its tree %.2f us, "
                "ratio %.2f (goal <= 2.0)\n",
                countLayers(settledPage()), mine, plain, plain > 0 ? mine / plain : 0.0);
    benchmark::Shutdown();
}
