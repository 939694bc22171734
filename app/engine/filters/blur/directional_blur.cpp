#include "engine/filters/blur/directional_blur.h"

#include "engine/filters/blur/translate_pass.h"
#include "engine/filters/blur/turn_pass.h"
#include "engine/filters/engine/filter_engine_support.h"
#include "engine/filters/engine/pixel_job.h"
#include "engine/filters/model/filter_run_context.h"
#include "framework/canvas/canvas.h"
#include "framework/canvas/paint.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <vector>

namespace vd {

namespace {

constexpr int kMaxPasses = 14;
constexpr int kEdgeMargin = 2;
// The most rows a run of passes drawn band by band reaches either side: each band redraws them.
constexpr int kCascadeHalo = 64;

QImage blankImage(int width, int height) {
    QImage image(width, height, QImage::Format_RGBA8888_Premultiplied);
    image.fill(Qt::transparent);
    return image;
}

// The image in a larger one with its edge pixels repeated padX and padY pixels outwards.
QImage edgePadded(const QImage& image, int padX, int padY) {
    QImage padded = blankImage(image.width() + 2 * padX, image.height() + 2 * padY);
    Canvas canvas(padded);
    Paint paint;
    paint.antiAlias = false;
    paint.shader = Shader::image(image, TileMode::clamp, TileMode::clamp, QTransform::fromTranslate(padX, padY),
                                 FilterQuality::none);
    canvas.drawRect(QRectF(0, 0, padded.width(), padded.height()), paint);
    return padded;
}

// Pass i's taps at -l and l, l doubling from pass to pass up to a quarter of the span.
std::vector<TranslateTaps> doublingTaps(double span, int passes) {
    std::vector<TranslateTaps> taps;
    for (int i = 0; i < passes; ++i) {
        const double l = span / std::ldexp(1.0, passes) * std::ldexp(1.0, i) / 2;
        taps.emplace_back(-l, l);
    }
    return taps;
}

}  // namespace

int uniformAveragePassCount(double extent, double maxStep) {
    if (!(extent >= 0.5)) return 0;
    const double passes = std::ceil(std::log2(extent / maxStep));
    return int(std::clamp(passes, 1.0, double(kMaxPasses)));
}

Task<QImage> directionalPass(QImage image, BlurMotion motion, bool jitter, double a, double b) {
    DirectionalBlurShader& wrapper = DirectionalBlurShader::instance();
    co_await requireProgram(wrapper);
    // No co_await inside a conditional expression: GCC 12 destroys its result twice.
    QImage noise;
    if (jitter) noise = co_await blurNoiseTexture();
    const std::optional<Shader> shader = wrapper.buildShader(image, noise, motion, a, b, jitter);
    if (!shader) throw FilterRefusal("This filter could not start - try again");
    co_return co_await runPixelProgram(*shader, image.width(), image.height());
}

Task<QImage> uniformAverage(QImage image, BlurMotion motion, const FilterRunContext& context, double a, double b,
                            double maxStep, double scale) {
    co_await requireProgram(DirectionalBlurShader::instance());
    const double span = a - b;
    const int passes = uniformAveragePassCount(std::abs(span) * scale, maxStep);
    if (passes == 0) co_return copyImage(image);
    QImage current = image;
    for (const TranslateTaps& taps : doublingTaps(span, passes)) {
        context.throwIfCancelled();
        if (motion.kind == BlurMotion::Kind::translate)
            current = co_await translatePass(current, motion.direction, taps.first, taps.second, context);
        else
            current = co_await turnPass(current, motion, taps.first, taps.second, context);
    }
    const double centre = (a + b) / 2;
    if (centre == 0) co_return current;
    context.throwIfCancelled();
    if (motion.kind == BlurMotion::Kind::translate)
        co_return co_await translatePass(current, motion.direction, centre, centre, context);
    co_return co_await turnPass(current, motion, centre, centre, context);
}

Task<QImage> motionBlur(QImage image, const FilterRunContext& context, double angleDegrees, double distance) {
    if (!(distance >= 1)) co_return copyImage(image);
    const double theta = angleDegrees * std::numbers::pi / 180;
    const QPointF direction(std::cos(theta), -std::sin(theta));
    // The program's sampler repeats edge pixels past the image, so a thin margin of repeated
    // edge is all the padding needs: a margin as wide as the motion would cost memory
    // quadratic in the distance and change nothing.
    const int padX = std::abs(direction.x()) > 1e-9 ? kEdgeMargin : 0;
    const int padY = std::abs(direction.y()) > 1e-9 ? kEdgeMargin : 0;
    // The passes about the middle of the path: each pass's rows in one run of bands, while their
    // reach down the columns stays small beside a band.
    const std::vector<TranslateTaps> taps = doublingTaps(distance, uniformAveragePassCount(distance, 1));
    if (translateCascadeHalo(direction, taps) <= kCascadeHalo)
        co_return co_await translateCascade(std::move(image), direction, taps, padX, padY, context);
    const QSize size = image.size();
    std::function<QImage()> padding = [image = std::move(image), padX, padY] {
        return edgePadded(image.convertToFormat(QImage::Format_RGBA8888_Premultiplied), padX, padY);
    };
    QImage padded = co_await runPixelJob(std::move(padding));
    const QImage averaged = co_await uniformAverage(std::move(padded), BlurMotion::translate(direction), context,
                                                    distance / 2, -distance / 2, 1, 1);
    std::function<QImage()> cropping = [averaged, padX, padY, size] {
        return averaged.copy(QRect(QPoint(padX, padY), size));
    };
    co_return co_await runPixelJob(std::move(cropping));
}

Task<QImage> radialBlur(QImage image, QPointF center, RadialMethod method, RadialQuality quality,
                        const FilterRunContext& context, double amount) {
    if (!(amount >= 0.01)) co_return copyImage(image);
    const double w = image.width(), h = image.height();
    double reach = 0;
    for (const QPointF corner : {QPointF(0, 0), QPointF(w, 0), QPointF(0, h), QPointF(w, h)})
        reach = std::max(reach, std::hypot(corner.x() - center.x(), corner.y() - center.y()));
    const bool spin = method == RadialMethod::spin;
    const BlurMotion motion = spin ? BlurMotion::spin(center) : BlurMotion::zoom(center);
    const double hi = spin ? amount / 2 * std::numbers::pi / 180 : 0;
    const double lo = spin ? -hi : std::log(1 - amount / 200);
    if (quality == RadialQuality::draft) co_return co_await directionalPass(image, motion, true, lo, hi);
    co_return co_await uniformAverage(image, motion, context, hi, lo, quality == RadialQuality::best ? 0.5 : 2, reach);
}

}  // namespace vd
