// 10,000 characters in mixed style runs laid out by a text layer (span building, paragraph,
// block) against the same spans laid out directly by QTextLayout at the same width. Goal: at
// most 1.2x. HarfBuzz shaping the same text in one font is reported beside them.
#include "layers/text/text_block.h"
#include "layers/text/text_layer.h"

#include <benchmark/benchmark.h>
#include <hb.h>

#include <QFile>
#include <QFontDatabase>
#include <QGuiApplication>
#include <QTextLayout>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <vector>

namespace {

constexpr double kWidth = 900;
constexpr int kLength = 10000;
const char* const kFontFile = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";

QString content() {
    static const QString words = [] {
        const QStringList pool{"layout", "of", "styled", "text", "in", "mixed", "runs", "with", "ink", "and", "wrap"};
        QString text;
        for (int i = 0; text.size() < kLength; ++i) text += pool[i % pool.size()] + (i % 17 == 16 ? "\n" : " ");
        return text.left(kLength);
    }();
    return words;
}

// Every 40 characters a run: bold, larger or italic in turn.
vd::TextStyleRuns mixedRuns() {
    vd::TextStyleRuns runs;
    for (qsizetype s = 0; s + 20 <= kLength; s += 40) {
        vd::TextStyleRun run{s, s + 20};
        switch ((s / 40) % 3) {
            case 0: run.fontWeight = QFont::Bold; break;
            case 1: run.fontSize = 28; break;
            default: run.fontStyle = QFont::StyleItalic; break;
        }
        runs.push_back(run);
    }
    return runs;
}

double layerLayout() {
    vd::LayerCommon common;
    common.id = "bench";
    common.name = "bench";
    common.bounds = QRectF(0, 0, kWidth, 100);
    vd::TextLayerFields fields;
    fields.content = content();
    fields.fontSize = 20;
    fields.fontFamily = "DejaVu Sans";
    fields.hasFixedWidth = true;
    fields.runs = mixedRuns();
    const auto start = std::chrono::steady_clock::now();
    const vd::TextLayer layer(common, fields);
    benchmark::DoNotOptimize(layer.layoutBlock()->height());
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
}

double directLayout() {
    const auto start = std::chrono::steady_clock::now();
    QFont base(QStringLiteral("DejaVu Sans"));
    base.setPixelSize(20);
    base.setHintingPreference(QFont::PreferNoHinting);
    QString text = content();
    text.replace(QChar('\n'), QChar::LineSeparator);
    QTextLayout layout(text, base);
    // One format per span, as the layer's span tree has them: the runs and the gaps between.
    QList<QTextLayout::FormatRange> formats;
    const auto add = [&](qsizetype start, qsizetype end, const QFont& font) {
        if (start >= end) return;
        QTextCharFormat format;
        format.setFont(font, QTextCharFormat::FontPropertiesAll);
        format.setForeground(QColor(Qt::black));
        formats.append({int(start), int(end - start), format});
    };
    qsizetype cursor = 0;
    for (const vd::TextStyleRun& run : mixedRuns()) {
        add(cursor, run.s, base);
        QFont font = base;
        if (run.fontWeight) font.setWeight(*run.fontWeight);
        if (run.fontSize) font.setPixelSize(int(*run.fontSize));
        if (run.fontStyle) font.setItalic(true);
        add(run.s, run.e, font);
        cursor = run.e;
    }
    add(cursor, text.size(), base);
    layout.setFormats(formats);
    QTextOption option(Qt::AlignLeft);
    option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    layout.setTextOption(option);
    layout.beginLayout();
    double y = 0;
    for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
        line.setLineWidth(kWidth);
        line.setPosition(QPointF(0, y));
        y += line.height();
    }
    layout.endLayout();
    benchmark::DoNotOptimize(y);
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
}

double harfBuzzShape() {
    static hb_blob_t* blob = hb_blob_create_from_file(kFontFile);
    static hb_face_t* face = hb_face_create(blob, 0);
    static hb_font_t* font = hb_font_create(face);
    const QString text = content();
    const auto start = std::chrono::steady_clock::now();
    hb_buffer_t* buffer = hb_buffer_create();
    hb_buffer_add_utf16(buffer, reinterpret_cast<const uint16_t*>(text.utf16()), int(text.size()), 0, -1);
    hb_buffer_guess_segment_properties(buffer);
    hb_shape(font, buffer, nullptr, 0);
    benchmark::DoNotOptimize(hb_buffer_get_length(buffer));
    hb_buffer_destroy(buffer);
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
}

void BM_TextLayerLayout(benchmark::State& state) {
    for (auto _ : state) benchmark::DoNotOptimize(layerLayout());
}
BENCHMARK(BM_TextLayerLayout)->UseRealTime();

void BM_QTextLayoutDirect(benchmark::State& state) {
    for (auto _ : state) benchmark::DoNotOptimize(directLayout());
}
BENCHMARK(BM_QTextLayoutDirect)->UseRealTime();

double median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

}  // namespace

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    QFontDatabase::addApplicationFont(QString::fromLatin1(kFontFile));
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    std::vector<double> layer, direct, shaped;
    for (int round = 0; round < 31; ++round) {
        layer.push_back(layerLayout());
        direct.push_back(directLayout());
        shaped.push_back(harfBuzzShape());
    }
    const double l = median(layer), d = median(direct), h = median(shaped);
    std::printf("10,000 characters in mixed runs (median of 31): text layer %.2f ms, QTextLayout %.2f ms, ratio %.2f "
                "(goal <= 1.2)\n",
                l, d, l / d);
    std::printf("hb_shape of the same text in one font, beside them: %.2f ms, ratio %.2f against QTextLayout\n", h,
                h / d);
    benchmark::Shutdown();
    return 0;
}
