/*
 * Runs a Blur Gallery as a chain of passes, each taking the image the last one gave. A lens pass
 * builds a pyramid of blurred copies as a pixel job, draws the result in bands with a shader that
 * is handed the pyramid, and may add bokeh discs found in its own unblurred input. A spin pass
 * needs only its input image. The geometries gathered while walking the pins then go to the noise
 * pass, including those whose own pass was skipped.
 */
#include "engine/filters/gallery/blur_gallery.h"

#include "framework/canvas/kernels/gaussian_blur.h"
#include "engine/filters/blur/blur_shaders.h"
#include "engine/filters/engine/draw_in_bands.h"
#include "engine/filters/engine/filter_engine_support.h"
#include "engine/filters/engine/pixel_job.h"
#include "engine/filters/engine/run_in_bands.h"
#include "engine/filters/gallery/gallery_bokeh.h"
#include "engine/filters/gallery/gallery_noise.h"
#include "engine/filters/gallery/gallery_shaders.h"
#include "engine/filters/model/filter_input.h"
#include "engine/filters/model/filter_run_bindings.h"
#include "engine/filters/model/filter_run_context.h"
#include "engine/filters/model/filter_values.h"
#include "engine/filters/specs/blur_gallery_filter_specs.h"

#include <cmath>

namespace vd {

namespace {

// Blur of each level in input pixels. With the input itself in front the pyramid holds seven
// images, handed to the lens shader in this order.
constexpr int kPyramidLevels[] = {2, 4, 8, 16, 32, 64};
constexpr const char* kCannotStart = "This filter could not start - try again";

QImage pyramidLevel(const QImage& image, int level) {
    // Level 2 gives step 1, so it stays at full size; level 8 gives step 4, so an image 1001 wide
    // shrinks to (1001 + 3) / 4 = 251. Rounding up and the floor of 1 keep even a tiny image from
    // becoming empty.
    const int step = std::max(1, level / 2);
    const int w = std::max(1, (image.width() + step - 1) / step), h = std::max(1, (image.height() + step - 1) / step);
    const QImage reduced = image.scaled(w, h, Qt::IgnoreAspectRatio, Qt::SmoothTransformation)
                               .convertToFormat(QImage::Format_RGBA8888_Premultiplied);
    // The amount is in reduced pixels: 8 / 4 = 2 for level 8, and 2 for the other levels too, so a
    // strong blur costs no wider kernel. Clamping extends the edge pixels outward, so the borders
    // do not fade to transparent.
    return kernels::gaussianBlur(reduced, double(level) / step, double(level) / step, TileMode::clamp).image;
}

// Text that matches neither name falls back to grain without an error.
GalleryNoiseType noiseTypeOf(const std::string& text) {
    if (text == "uniform") return GalleryNoiseType::uniform;
    if (text == "gaussian") return GalleryNoiseType::gaussian;
    return GalleryNoiseType::grain;
}

}  // namespace

std::vector<QImage> galleryPyramid(const QImage& image, const FilterRunContext& context) {
    std::vector<QImage> levels{image};
    for (const int level : kPyramidLevels) {
        // Asked before each level, so a cancelled run does at most one more level of work.
        context.throwIfCancelled();
        levels.push_back(pyramidLevel(image, level));
    }
    return levels;
}

Task<QImage> galleryLensPass(QImage image, QPointF noiseOrigin, LensPinGeometry geometry,
                             const FilterRunContext& context, int taps, double bokeh, double bokehColor) {
    GalleryLensShader& wrapper = GalleryLensShader::instance();
    co_await requireProgram(wrapper);
    const QImage noise = co_await blurNoiseTexture();
    const QImage source = image.convertToFormat(QImage::Format_RGBA8888_Premultiplied);
    // The job holds its own copies of the image and the context, so it does not lean on this
    // coroutine's frame while it runs.
    std::function<std::vector<QImage>()> pyramid = [source, context = FilterRunContext{context}] {
        return galleryPyramid(source, context);
    };
    const std::vector<QImage> levels = co_await runPixelJob(std::move(pyramid));
    const LensPinGeometry& g = geometry;
    // The values are positional, so their order is a contract with the shader. Index 2 is only a
    // placeholder here: each band writes its top row there.
    const std::vector<float> uniforms = {float(source.width()),  float(source.height()),    0,
                                         float(noiseOrigin.x()), float(noiseOrigin.y()),    g.isTilt ? 1.0f : 0.0f,
                                         float(g.center.x()),    float(g.center.y()),       float(g.axis.x()),
                                         float(g.axis.y()),      float(g.radiusU),          float(g.radiusV),
                                         float(g.exponent),      float(g.feather),          float(g.maxBlur),
                                         float(g.distortion),    g.symmetric ? 1.0f : 0.0f, float(taps)};
    // The levels and the noise are captured by reference and must outlive every band's shader;
    // they live in this frame, which stays suspended until the draw completes. The uniforms are
    // copied per band, so no band sees another's top.
    std::function<Shader(double)> shaderForBand = [&wrapper, &levels, &noise, uniforms](double top) {
        std::vector<float> banded = uniforms;
        banded[2] = float(top);
        std::optional<Shader> shader = wrapper.buildShader(std::move(banded), levels, noise);
        if (!shader) throw FilterRefusal(kCannotStart);
        return *shader;
    };
    const QImage blurred =
        co_await drawInBands(source.height(), kBandPixelBudget, context, std::move(shaderForBand), source.width());
    // Written as a negation so that a NaN amount also ends the pass here.
    if (!(bokeh > 0)) co_return blurred;
    context.throwIfCancelled();
    // Peaks are sought in the unblurred source, since the blur has already flattened them in the
    // result. The geometry goes along to give each disc the blur radius at its place.
    Task<QByteArray> reading = readFilterPixelsOffThread(source);
    QByteArray pixels = co_await reading;
    BokehFindArgs args{std::move(pixels), source.width(), source.height(), geometry, bokeh, bokehColor};
    const std::vector<BokehSprite> sprites = co_await findBokehSpritesInBackground(std::move(args));
    if (sprites.empty()) co_return blurred;
    std::function<QImage()> drawing = [blurred, sprites] { return drawBokehSprites(blurred, sprites); };
    co_return co_await runPixelJob(std::move(drawing));
}

Task<QImage> gallerySpinPass(QImage image, SpinPinGeometry geometry, const FilterRunContext& context) {
    GallerySpinShader& wrapper = GallerySpinShader::instance();
    co_await requireProgram(wrapper);
    const QImage source = image.convertToFormat(QImage::Format_RGBA8888_Premultiplied);
    const SpinPinGeometry& g = geometry;
    const std::vector<float> uniforms = {float(source.width()), float(source.height()), 0,
                                         float(g.center.x()),   float(g.center.y()),    float(g.axis.x()),
                                         float(g.axis.y()),     float(g.radiusU),       float(g.radiusV),
                                         float(g.feather),      float(g.angleRad)};
    // As in the lens pass, index 2 receives the band's top row, and the source captured by
    // reference must live until the draw completes.
    std::function<Shader(double)> shaderForBand = [&wrapper, &source, uniforms](double top) {
        std::vector<float> banded = uniforms;
        banded[2] = float(top);
        std::optional<Shader> shader = wrapper.buildShader(std::move(banded), source);
        if (!shader) throw FilterRefusal(kCannotStart);
        return *shader;
    };
    co_return co_await drawInBands(source.height(), kBandPixelBudget, context, std::move(shaderForBand),
                                   source.width());
}

Task<QImage> runBlurGallery(FilterInput input, FilterValues values, const FilterRunContext& context) {
    // The frame keeps a pointer to input, which is a by-value parameter and so lives as long as
    // this coroutine. Taking input by reference would tie the pointer to the caller's object.
    const GalleryFrame frame = GalleryFrame::of(input);
    const QPointF noiseOrigin = -input.contentOriginInImage();
    const std::vector<BlurPin> pins = enabledGalleryPins(values);
    const int taps = values.flag("high_quality") ? 64 : 32;
    QImage current = input.image;
    bool passed = false;
    std::vector<LensPinGeometry> lenses;
    std::vector<SpinPinGeometry> spins;
    for (const BlurPin& pin : pins) {
        const std::optional<LensPinGeometry> lens = LensPinGeometry::of(pin, frame);
        if (!lens) continue;
        // Listed before the blur test, so the noise pass also receives pins that blur nothing;
        // galleryNoiseWeight gives those no weight.
        lenses.push_back(*lens);
        if (lens->maxBlur <= 0) continue;
        current = co_await galleryLensPass(current, noiseOrigin, *lens, context, taps, values.number("bokeh") / 100,
                                           values.number("bokeh_color") / 100);
        passed = true;
    }
    // A second walk over the same pins: the two geometry factories accept opposite kinds, so each
    // pin is used by exactly one of the loops.
    for (const BlurPin& pin : pins) {
        const std::optional<SpinPinGeometry> spin = SpinPinGeometry::of(pin, frame);
        if (!spin) continue;
        spins.push_back(*spin);
        if (spin->angleRad <= 0) continue;
        current = co_await gallerySpinPass(current, *spin, context);
        passed = true;
    }
    const double amount = values.number("noise_amount") / 100;
    if (amount > 0) {
        // The last use of both lists, which are moved away here. Percentages become fractions, and
        // the seed is rounded to a whole number.
        current = co_await galleryNoisePass(current, std::move(lenses), noiseOrigin, context,
                                            std::int64_t(std::llround(values.number("seed"))), std::move(spins), amount,
                                            values.number("noise_color") / 100, values.number("noise_highlights") / 100,
                                            values.number("noise_roughness") / 100, values.number("noise_size") / 100,
                                            noiseTypeOf(values.choice("noise_type")));
        passed = true;
    }
    // If no pass ran, current still shares the input's pixels, so a copy is made to keep the
    // promise of a new image.
    co_return passed ? current : copyImage(input.image);
}

void bindBlurGalleryRun() {
    // Input and values are copied into the coroutine by this call, but the context is passed on by
    // reference and must stay alive until the task ends.
    FilterRunBindings::bind("blur_gallery",
                            [](const FilterInput& input, const FilterValues& values, const FilterRunContext& context) {
                                return runBlurGallery(input, values, context);
                            });
}

}  // namespace vd
