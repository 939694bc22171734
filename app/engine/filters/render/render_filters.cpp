/*
 * Runs a generator for a frame inside an image and blends the result into the image's
 * premultiplied RGBA bytes. renderFilterImage reads the pixels, sends renderFilterPixels to an
 * isolated job and wraps the returned bytes as an image. Cancellation is checked before and after
 * that job, not during it.
 */
#include "engine/filters/render/render_filters.h"

#include "core/isolate/run_isolated.h"
#include "engine/generators/registry/generator_isolate.h"
#include "engine/filters/engine/run_in_bands.h"
#include "engine/filters/engine/straight_color.h"
#include "engine/filters/model/filter_run_context.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace vd {

namespace {

// Replace overwrites alpha as well, difference keeps the target's alpha, and plus adds all four
// channels.
void compositeRow(std::uint8_t* target, const std::uint8_t* generated, int frameWidth, RenderComposite composite) {
    for (int x = 0; x < frameWidth; ++x) {
        std::uint8_t* t = target + x * 4;
        const std::uint8_t* g = generated + x * 4;
        switch (composite) {
            case RenderComposite::replace:
                std::copy(g, g + 4, t);
                break;
            case RenderComposite::difference: {
                const std::uint32_t a = t[3];
                // A fully transparent pixel has no straight colour to compare, so it stays as it
                // is.
                if (a == 0) break;
                // The difference is taken on straight colour and premultiplied again with
                // rounding: straight 200 against 50 at alpha 128 gives (128 * 150 + 127) / 255 =
                // 75. The result cannot exceed alpha, as premultiplied pixels require.
                for (int c = 0; c < 3; ++c)
                    t[c] =
                        std::uint8_t((a * std::uint32_t(std::abs(int(toStraight(t[c], a)) - int(g[c]))) + 127) / 255);
                break;
            }
            case RenderComposite::plus:
                for (int c = 0; c < 4; ++c) t[c] = std::uint8_t(std::min(255, int(t[c]) + int(g[c])));
                break;
        }
    }
}

}  // namespace

// Edges are rounded, then clamped: -10 to 120.4 in a width of 100 becomes 0 to 100. A rectangle
// wholly outside collapses to an empty frame.
PixelFrame renderFrameOf(const QRectF& rect, int width, int height) {
    return {std::clamp(int(std::lround(rect.left())), 0, width), std::clamp(int(std::lround(rect.top())), 0, height),
            std::clamp(int(std::lround(rect.right())), 0, width),
            std::clamp(int(std::lround(rect.bottom())), 0, height)};
}

QByteArray renderFilterPixels(const QByteArray& bytes, int width, const GeneratorParams& params, std::int64_t seed,
                              PixelFrame frame, RenderComposite composite) {
    // QByteArray shares its data until out.data() detaches it, so the caller's bytes stay
    // unchanged and an empty frame costs no copy.
    QByteArray out = bytes;
    const int fw = frame.right - frame.left, fh = frame.bottom - frame.top;
    if (fw <= 0 || fh <= 0) return out;
    const QByteArray generated = runGenerator(GenContext{fw, fh, seed, params});
    auto* target = reinterpret_cast<std::uint8_t*>(out.data());
    const auto* source = reinterpret_cast<const std::uint8_t*>(generated.constData());
    // The target steps by the full image width and the generated rows by the frame's: with width
    // 10, left 2 and top 3, the first target byte is (3 * 10 + 2) * 4 = 128. The frame must
    // already lie inside the image.
    for (int i = 0; i < fh; ++i)
        compositeRow(target + (qsizetype(frame.top + i) * width + frame.left) * 4, source + qsizetype(i) * fw * 4, fw,
                     composite);
    return out;
}

Task<QImage> renderFilterImage(QImage image, RenderComposite composite, PixelFrame frame, GeneratorParams params,
                               const FilterRunContext& context, std::int64_t seed) {
    // Named before the co_await: GCC 12 mishandles temporaries inside one.
    Task<QByteArray> reading = readFilterPixelsOffThread(image);
    QByteArray bytes = co_await reading;
    // Copied out of the context, which is held by reference and so must live at least until this
    // point.
    const std::function<bool()> isCancelled = context.isCancelled;
    if (isCancelled && isCancelled()) throw FilterCancelledSignal();
    const int width = image.width(), height = image.height();
    // Built before the co_await: GCC 12 mishandles lambda temporaries inside one.
    std::function<QByteArray(QByteArray)> job = [=](QByteArray pixels) {
        return renderFilterPixels(pixels, width, params, seed, frame, composite);
    };
    QByteArray rendered = co_await runIsolated(std::move(job), std::move(bytes), "render filter");
    if (isCancelled && isCancelled()) throw FilterCancelledSignal();
    co_return imageFromFilterPixels(std::move(rendered), width, height);
}

}  // namespace vd
