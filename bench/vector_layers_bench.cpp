// A hundred vector layers (40 shapes, 30 tapered arrows, 29 pen drawings and one path layer of
// 10,000 picture copies) painted a second time through the compositor onto a 1024 x 1024
// picture, against QPainter filling and stroking the same outlines and drawing the same picture
// at the same places. The goal is at most 1.3 times the plain draws.
#include "engine/compositor/layer_compositor_install.h"
#include "engine/compositor/sibling_compositor.h"
#include "framework/canvas/canvas.h"
#include "layers/base/layer_render_context.h"
#include "layers/content_path/content_along_path_layer.h"
#include "layers/drawing/drawing_layer.h"
#include "layers/drawing/pen_stroke_outline.h"
#include "layers/image/image_layer.h"
#include "layers/line/line_layer.h"
#include "layers/line/tapered_arrow.h"
#include "layers/shape_layer/shape_layer.h"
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
#include <cmath>
#include <functional>

namespace {

constexpr int kSide = 1024;
constexpr int kCopies = 10000;

QColor colourOf(std::uint32_t argb) { return QColor::fromRgba(argb); }

std::uint32_t colourAt(int i) { return 0xFF000000u | ((i * 0x3A5F17u) & 0xFFFFFFu); }

// One plain QPainter draw: a path filled or stroked with a colour.
struct PlainDraw {
    QPainterPath path;
    QColor colour;
    double strokeWidth = 0;  // 0: filled
};

struct Fixture {
    std::vector<vd::LayerPtr> layers;
    std::vector<PlainDraw> draws;
    vd::ImagePtr picture;
    std::vector<QTransform> copies;
};

vd::LayerCommon commonOf(const std::string& id, QRectF bounds = {}) {
    vd::LayerCommon common;
    common.id = id;
    common.bounds = bounds;
    return common;
}

void addShape(Fixture& f, int i) {
    const QRectF box(40 + (i % 8) * 120, 40 + (i / 8) * 90, 100, 80);
    vd::ShapeLayerFields fields;
    fields.shapeType = i % 3 == 0 ? vd::ShapeType::star : i % 3 == 1 ? vd::ShapeType::rectangle : vd::ShapeType::ellipse;
    fields.fillStyle = vd::FillStyle(vd::SolidFill{colourAt(i)});
    fields.cornerTopLeft = fields.cornerTopRight = fields.cornerBottomLeft = fields.cornerBottomRight = 14;
    if (i % 2 == 0) {
        fields.strokeStyle = vd::FillStyle(vd::SolidFill{0xFF202020u});
        fields.strokeWidth = 3;
    }
    auto shape = std::make_shared<vd::ShapeLayer>(commonOf("shape" + std::to_string(i), box), fields);
    const QPainterPath outline = shape->buildPath();
    f.draws.push_back({outline, colourOf(colourAt(i))});
    if (fields.strokeStyle) f.draws.push_back({outline, QColor(0x20, 0x20, 0x20), 3});
    f.layers.push_back(std::move(shape));
}

void addArrow(Fixture& f, int i) {
    vd::LineLayerFields fields;
    fields.start = QPointF(30 + i * 32, 1000);
    fields.end = QPointF(60 + i * 30, 520);
    fields.controlPoint = QPointF(200 + i * 20, 700);
    fields.strokeStyle = vd::FillStyle(vd::SolidFill{colourAt(100 + i)});
    fields.strokeWidth = 14;
    fields.endCap = vd::ArrowCap::triangle;
    fields.endCapLength = 30;
    fields.endCapWidth = 34;
    fields.taper = 1;
    f.draws.push_back({*vd::buildTaperedArrowPath(fields.start, fields.end, fields.controlPoint,
                                                  {fields.endCapLength, fields.endCapWidth, fields.strokeWidth, 1}),
                       colourOf(colourAt(100 + i))});
    f.layers.push_back(std::make_shared<vd::LineLayer>(commonOf("arrow" + std::to_string(i)), fields));
}

void addDrawing(Fixture& f, int i) {
    vd::Stroke stroke;
    for (int k = 0; k < 60; ++k)
        stroke.points.emplace_back(20 + k * 16, 560 + i * 15 + 20 * std::sin(k / 5.0 + i));
    stroke.fillStyle = vd::SolidFill{colourAt(200 + i)};
    stroke.strokeWidth = 10;
    stroke.taperEnd = i % 2 == 0;
    f.draws.push_back({vd::penStrokePath(stroke), colourOf(colourAt(200 + i))});
    f.layers.push_back(std::make_shared<vd::DrawingLayer>(commonOf("pen" + std::to_string(i), QRectF(0, 0, kSide, kSide)),
                                                          std::vector<vd::Stroke>{stroke}));
}

QByteArray itemPng() {
    QImage image(12, 12, QImage::Format_ARGB32);
    image.fill(QColor(230, 120, 40));
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes;
}

void addCopies(Fixture& f) {
    const QByteArray bytes = itemPng();
    vd::ImageLayerFields itemFields;
    itemFields.sourceWidth = itemFields.sourceHeight = 12;
    auto item = std::make_shared<vd::ImageLayer>(commonOf("item", QRectF(0, 0, 12, 12)), bytes, itemFields);
    vd::ImageLayerCache& cache = vd::ImageLayerCache::instance();
    QEventLoop loop;
    while (!cache.request("item", bytes)) loop.processEvents(QEventLoop::WaitForMoreEvents, 50);
    f.picture = cache.get("item");
    vd::ContentAlongPathFields fields;
    // A spiral about the middle, long enough for 10,000 copies a few units apart.
    for (int k = 0; k <= 400; ++k) {
        const double t = k / 400.0 * 14 * M_PI;
        const double r = 40 + 14 * t;
        fields.path.anchors.push_back(vd::PathAnchor{{512 + r * std::cos(t), 512 + r * std::sin(t)}});
    }
    fields.itemTemplate = item;
    fields.params.count = kCopies;
    auto along = std::make_shared<vd::ContentAlongPathLayer>(commonOf("along"), fields);
    for (const vd::PlacedCopy& copy : along->layout().copies) {
        QTransform placed;
        placed.translate(copy.position.x(), copy.position.y());
        placed.rotateRadians(copy.rotation);
        placed.translate(-6, -6);
        f.copies.push_back(placed);
    }
    f.layers.push_back(std::move(along));
}

Fixture& fixture() {
    static Fixture made = [] {
        Fixture f;
        vd::setLayerBodyPainter(vd::ImageLayer::kind, vd::paintImageLayerBody);
        vd::installLayerCompositor();
        for (int i = 0; i < 40; ++i) addShape(f, i);
        for (int i = 0; i < 30; ++i) addArrow(f, i);
        for (int i = 0; i < 29; ++i) addDrawing(f, i);
        addCopies(f);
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
    vd::paintLayerSiblings(canvas, fixture().layers, QSizeF(kSide, kSide), context);
}

void plainDraws(QImage& image) {
    const Fixture& f = fixture();
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    for (const PlainDraw& draw : f.draws) {
        if (draw.strokeWidth > 0) {
            painter.strokePath(draw.path, QPen(draw.colour, draw.strokeWidth, Qt::SolidLine, Qt::FlatCap, Qt::MiterJoin));
        } else {
            painter.fillPath(draw.path, draw.colour);
        }
    }
    for (const QTransform& placed : f.copies) {
        painter.setTransform(placed);
        painter.drawImage(QPointF(0, 0), *f.picture);
    }
}

double millisecondsOf(const std::function<void()>& work) {
    const auto start = std::chrono::steady_clock::now();
    work();
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
}

void compositor(benchmark::State& state) {
    QImage image = target();
    throughCompositor(image);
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
    fixture();
    benchmark::RegisterBenchmark("compositor/100 vector layers", compositor)->Unit(benchmark::kMillisecond)->UseRealTime();
    benchmark::RegisterBenchmark("qpainter/same outlines", painter)->Unit(benchmark::kMillisecond)->UseRealTime();
    benchmark::Initialize(&argc, argv);
    QImage a = target(), b = target();
    // The first paint warms what the layers keep; the second and later ones are measured.
    throughCompositor(a);
    // Alternating pairs see the same load on a shared machine; the median pair decides.
    std::vector<double> ours, plain, ratios;
    for (int round = 0; round < 7; ++round) {
        const double o = millisecondsOf([&] { throughCompositor(a); });
        const double p = millisecondsOf([&] { plainDraws(b); });
        ours.push_back(o);
        plain.push_back(p);
        ratios.push_back(o / p);
    }
    for (auto* values : {&ours, &plain, &ratios}) std::sort(values->begin(), values->end());
    if (const QString keep = qEnvironmentVariable("VD_KEEP_RENDER"); !keep.isEmpty()) {
        a.save(keep + "/vector_layers_compositor.png");
        b.save(keep + "/vector_layers_qpainter.png");
    }
    vd::goal("100 vector layers painted again: compositor %.1f ms, QPainter %.1f ms, ratio %.2f (goal <= 1.3)", ours[3],
             plain[3], ratios[3]);
    vd::GoalReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    return 0;
}
