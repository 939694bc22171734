// Writes the 25 built-in LUT looks as PNG pictures into the folder given, one <id>.png each.
//
// Cube layout (what the adjustments program reads): 64 levels per channel laid out as 64 tiles of
// 64 x 64 pixels in an 8 x 8 grid, 512 x 512 in all. Tiles run left to right, then top to bottom;
// the tile of blue level b sits at column b mod 8, row b div 8, and within it x is the red level
// and y the green level. Level i stands for the value i / 63.
//
// Each look is a short recipe applied in this order to the colour of a cube point (all in 0..1):
//   temperature t: red + 0.08 t, blue - 0.08 t;  tint m: green - 0.06 m, red and blue + 0.03 m;
//   saturation s around the 0.2126/0.7152/0.0722 luma: luma + (c - luma)(1 + s);
//   mono: the luma alone, times the given tone colour;
//   contrast k: for k > 0, c + k (smoothstep(c) - c), an S around 0.5; for k < 0,
//     0.5 + (c - 0.5)(1 + k), flatter;
//   split tone: shadows pushed towards the shadow colour, highlights towards the highlight colour,
//     each weighted by (1 - luma)^2 and luma^2 and the strength;
//   fade f: c = f + c (1 - f - dim), lifting blacks and dimming whites by dim;
//   gamma g: c^(1/g).
#include <QImage>
#include <QString>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <filesystem>

namespace {

using Rgb = std::array<double, 3>;

struct Look {
    const char* id;
    double temperature = 0, tint = 0, saturation = 0, contrast = 0;
    bool mono = false;
    Rgb monoTone{1, 1, 1};
    Rgb shadowColor{0.5, 0.5, 0.5}, highlightColor{0.5, 0.5, 0.5};
    double splitStrength = 0;
    double fade = 0, dim = 0, gamma = 1;
};

constexpr int kLevels = 64;
constexpr int kTilesPerRow = 8;

const std::array<Look, 25> kLooks{{
    {.id = "warm", .temperature = 0.6, .saturation = 0.05},
    {.id = "cool", .temperature = -0.6, .tint = -0.1},
    {.id = "rosy", .tint = 0.6, .saturation = 0.05, .fade = 0.02},
    {.id = "golden", .temperature = 0.5, .saturation = 0.1, .highlightColor = {0.75, 0.62, 0.3}, .splitStrength = 0.25},
    {.id = "forest",
     .temperature = -0.1,
     .tint = -0.5,
     .saturation = -0.1,
     .shadowColor = {0.2, 0.4, 0.25},
     .splitStrength = 0.3},
    {.id = "cinematic_teal",
     .contrast = 0.35,
     .shadowColor = {0.1, 0.45, 0.5},
     .highlightColor = {0.8, 0.55, 0.35},
     .splitStrength = 0.45},
    {.id = "film_noir", .contrast = 0.8, .mono = true, .monoTone = {0.98, 0.98, 1.0}, .gamma = 0.9},
    {.id = "warm_print", .temperature = 0.4, .saturation = -0.1, .contrast = 0.2, .fade = 0.04, .dim = 0.03},
    {.id = "vivid_slide", .saturation = 0.45, .contrast = 0.4, .shadowColor = {0.35, 0.4, 0.6}, .splitStrength = 0.15},
    {.id = "porcelain", .tint = 0.1, .saturation = -0.3, .fade = 0.05, .gamma = 1.15},
    {.id = "peach_glow",
     .temperature = 0.35,
     .tint = 0.3,
     .highlightColor = {0.8, 0.6, 0.5},
     .splitStrength = 0.3,
     .gamma = 1.08},
    {.id = "honey_light",
     .temperature = 0.55,
     .saturation = 0.1,
     .highlightColor = {0.75, 0.6, 0.35},
     .splitStrength = 0.35,
     .gamma = 1.05},
    {.id = "appetize", .temperature = 0.25, .saturation = 0.35, .contrast = 0.2},
    {.id = "fresh_green", .tint = -0.35, .saturation = 0.25, .gamma = 1.06},
    {.id = "melancholy", .temperature = -0.35, .saturation = -0.45, .fade = 0.06, .dim = 0.05},
    {.id = "sunset_blaze",
     .temperature = 0.8,
     .tint = 0.2,
     .saturation = 0.2,
     .shadowColor = {0.45, 0.25, 0.5},
     .highlightColor = {0.85, 0.5, 0.25},
     .splitStrength = 0.4},
    {.id = "ocean_calm",
     .temperature = -0.55,
     .saturation = 0.05,
     .shadowColor = {0.15, 0.35, 0.55},
     .splitStrength = 0.35},
    {.id = "twilight",
     .temperature = -0.3,
     .tint = 0.35,
     .saturation = -0.1,
     .shadowColor = {0.3, 0.2, 0.55},
     .splitStrength = 0.45,
     .gamma = 0.92},
    {.id = "vintage",
     .temperature = 0.3,
     .saturation = -0.35,
     .contrast = -0.15,
     .shadowColor = {0.35, 0.4, 0.3},
     .highlightColor = {0.8, 0.7, 0.5},
     .splitStrength = 0.3,
     .fade = 0.08,
     .dim = 0.06},
    {.id = "retro_70s",
     .temperature = 0.5,
     .tint = 0.15,
     .saturation = -0.15,
     .highlightColor = {0.85, 0.65, 0.35},
     .splitStrength = 0.3,
     .fade = 0.07},
    {.id = "faded_memory", .saturation = -0.5, .contrast = -0.25, .fade = 0.12, .dim = 0.08},
    {.id = "instant_film",
     .temperature = 0.2,
     .tint = -0.1,
     .saturation = -0.2,
     .contrast = 0.1,
     .shadowColor = {0.3, 0.4, 0.45},
     .highlightColor = {0.8, 0.72, 0.55},
     .splitStrength = 0.35,
     .fade = 0.09,
     .dim = 0.05},
    {.id = "high_contrast", .saturation = 0.15, .contrast = 0.9},
    {.id = "pastel_dream", .tint = 0.15, .saturation = -0.3, .contrast = -0.3, .fade = 0.1, .gamma = 1.2},
    {.id = "bw", .contrast = 0.2, .mono = true},
}};

double luma(const Rgb& c) {
    return 0.2126 * c[0] + 0.7152 * c[1] + 0.0722 * c[2];
}
double clamp01(double v) {
    return std::clamp(v, 0.0, 1.0);
}

Rgb graded(const Look& look, Rgb c) {
    c[0] += 0.08 * look.temperature + 0.03 * look.tint;
    c[2] += -0.08 * look.temperature + 0.03 * look.tint;
    c[1] -= 0.06 * look.tint;
    for (double& v : c) v = clamp01(v);
    const double l = luma(c);
    for (double& v : c) v = clamp01(l + (v - l) * (1 + look.saturation));
    if (look.mono) {
        const double grey = luma(c);
        for (int k = 0; k < 3; ++k) c[k] = grey * look.monoTone[k];
    }
    for (double& v : c) {
        if (look.contrast > 0)
            v += (v * v * (3 - 2 * v) - v) * look.contrast;
        else
            v = 0.5 + (v - 0.5) * (1 + look.contrast);
    }
    if (look.splitStrength > 0) {
        const double y = clamp01(luma(c)), shadow = (1 - y) * (1 - y), highlight = y * y;
        for (int k = 0; k < 3; ++k)
            c[k] += look.splitStrength *
                    (shadow * (look.shadowColor[k] - 0.5) + highlight * (look.highlightColor[k] - 0.5));
    }
    for (double& v : c) v = std::pow(clamp01(look.fade + clamp01(v) * (1 - look.fade - look.dim)), 1 / look.gamma);
    return c;
}

QImage cube(const Look& look) {
    QImage image(kLevels * kTilesPerRow, kLevels * kLevels / kTilesPerRow, QImage::Format_RGB32);
    for (int b = 0; b < kLevels; ++b)
        for (int g = 0; g < kLevels; ++g)
            for (int r = 0; r < kLevels; ++r) {
                const Rgb out = graded(look, {r / 63.0, g / 63.0, b / 63.0});
                const auto byte = [](double v) { return int(std::lround(clamp01(v) * 255)); };
                image.setPixel((b % kTilesPerRow) * kLevels + r, (b / kTilesPerRow) * kLevels + g,
                               qRgb(byte(out[0]), byte(out[1]), byte(out[2])));
            }
    return image;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s <output folder>\n", argv[0]);
        return 2;
    }
    std::filesystem::create_directories(argv[1]);
    for (const Look& look : kLooks) {
        const QString path = QString::fromLocal8Bit(argv[1]) + "/" + look.id + ".png";
        if (!cube(look).save(path, "PNG")) {
            std::fprintf(stderr, "could not write %s\n", qPrintable(path));
            return 1;
        }
    }
    return 0;
}
