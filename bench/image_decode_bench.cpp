// A 6000 x 4000 JPEG through decodeImageSrgb (header check, caps, orientation, the profile scan)
// against a bare QImageReader decode of the same bytes, in alternating pairs so both see the same
// load; then the same picture tagged with a wide-gamut profile, which adds the conversion.
#include "engine/image/decode/srgb_decode.h"

#include <benchmark/benchmark.h>

#include <QBuffer>
#include <QColorSpace>
#include <QFile>
#include <QGuiApplication>
#include <QImage>
#include <QImageReader>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <array>
#include <functional>
#include <optional>
#include <vector>

namespace {

// A smooth ramp with some texture, so the JPEG is neither trivial nor noise.
QByteArray photoJpeg(const std::optional<QColorSpace>& tag) {
    QImage image(6000, 4000, QImage::Format_RGB32);
    for (int y = 0; y < image.height(); ++y) {
        auto* row = reinterpret_cast<QRgb*>(image.scanLine(y));
        for (int x = 0; x < image.width(); ++x)
            row[x] = qRgb((x / 24) % 256, (y / 16) % 256, ((x ^ y) / 8) % 256);
    }
    if (tag) image.setColorSpace(*tag);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "JPEG", 90);
    return bytes;
}

QImage bareDecode(const QByteArray& bytes) {
    QBuffer buffer;
    buffer.setData(bytes);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer);
    reader.setAllocationLimit(1024);
    return reader.read();
}

double millisecondsOf(const std::function<void()>& work) {
    const auto start = std::chrono::steady_clock::now();
    work();
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
}

// Median of 7 alternating pairs: (ours, bare, ratio).
std::array<double, 3> medianPair(const QByteArray& bytes) {
    std::vector<double> ours, bare, ratios;
    for (int round = 0; round < 7; ++round) {
        const double a = millisecondsOf([&] { benchmark::DoNotOptimize(vd::decodeImageSrgbSync(bytes).constBits()); });
        const double b = millisecondsOf([&] { benchmark::DoNotOptimize(bareDecode(bytes).constBits()); });
        ours.push_back(a);
        bare.push_back(b);
        ratios.push_back(a / b);
    }
    for (auto* values : {&ours, &bare, &ratios}) std::sort(values->begin(), values->end());
    return {ours[3], bare[3], ratios[3]};
}

void decodeSrgb(benchmark::State& state) {
    static const QByteArray bytes = photoJpeg(std::nullopt);
    for (auto _ : state) benchmark::DoNotOptimize(vd::decodeImageSrgbSync(bytes).constBits());
}

BENCHMARK(decodeSrgb)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);

}  // namespace

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    const auto plain = medianPair(photoJpeg(std::nullopt));
    std::printf("decodeImageSrgb of a 6000x4000 sRGB JPEG against a bare QImageReader decode (median of 7 pairs, "
                "goal <= 1.1): ours %.1f ms, bare %.1f ms, ratio %.2f\n",
                plain[0], plain[1], plain[2]);
    QFile wide("/usr/share/color/icc/colord/WideGamutRGB.icc");
    if (wide.open(QIODevice::ReadOnly)) {
        const auto tagged = medianPair(photoJpeg(QColorSpace::fromIccProfile(wide.readAll())));
        std::printf("decodeImageSrgb of a 6000x4000 wide-gamut-tagged JPEG (converted to sRGB) against a bare "
                    "decode (report only): ours %.1f ms, bare %.1f ms, ratio %.2f\n",
                    tagged[0], tagged[1], tagged[2]);
    }
    benchmark::Shutdown();
    return 0;
}
