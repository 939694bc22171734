/*
 * Runs a smart object's stack as a chain of coroutines, in which each step takes the previous
 * SmartRaster and hands back a new picture together with the padding around its content.
 * runSmartFilters picks the enabled entries, applyEntry checks the picture and chooses tone,
 * adjustment or filter by kind, and applyFilter turns lengths in source units into raster pixels.
 * Steps report trouble by throwing, and the loop in runSmartFilters turns that into recorded text,
 * while a cancel passes straight through. The padding must stay true to the picture from step to
 * step, because the scale of the next filter is worked out from it.
 */
#include "engine/smart_object/smart_filter_runner.h"

#include "core/platform/freed_memory.h"
#include "engine/adjustment/auto_tone.h"
#include "engine/adjustment/graded_image.h"
#include "engine/filters/engine/budgeted_filter_run.h"
#include "engine/filters/engine/pixel_job.h"
#include "engine/filters/model/filter_values.h"
#include "engine/filters/registry/filter_registry.h"
#include "engine/filters/wire/filter_wire_codec.h"
#include "framework/async/worker_pool.h"
#include "framework/canvas/canvas.h"
#include "framework/logging/log.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace vd {
namespace {

constexpr double kAutoToneClip = 0.0025;

// An image already in this format comes back as a cheap shared copy. The others are converted,
// because the row copies below count on four bytes per pixel.
QImage premultiplied(const QImage& image) {
    return image.format() == QImage::Format_RGBA8888_Premultiplied
               ? image
               : image.convertToFormat(QImage::Format_RGBA8888_Premultiplied);
}

// The picture drawn unscaled at (left, top) on a transparent one grown by the margins.
QImage padded(const QImage& image, int left, int top, int right, int bottom) {
    // A 100 x 50 picture with margins 3, 2, 3, 2 becomes 106 x 54, its own pixels starting at (3,
    // 2).
    QImage out(image.width() + left + right, image.height() + top + bottom, QImage::Format_RGBA8888_Premultiplied);
    // A new QImage holds uninitialised pixels, so the margins would show garbage without this
    // fill.
    out.fill(Qt::transparent);
    Canvas canvas(out);
    canvas.drawImage(image, QPointF(left, top));
    return out;
}

// The margin a filter step adds, in whole pixels, so that no side's total passes the cap.
SmartFilterInsets stepMargin(const SmartFilterInsets& outset, double scale, const SmartFilterInsets& already,
                             double cap) {
    // Rounded up so that a partly covered pixel still gets room: 10 units at scale 0.25 want 2.5
    // and get 3 pixels. With 99 already there and a cap of 100, 1 is added. The outer max keeps
    // the result from going negative when the side is already past the cap.
    const auto side = [scale, cap](double units, double before) {
        const double wanted = std::ceil(units * scale);
        return std::max(0.0, std::min(wanted, cap - before));
    };
    return {side(outset.left, already.left), side(outset.top, already.top), side(outset.right, already.right),
            side(outset.bottom, already.bottom)};
}

// The request's pixels, packed, read off the calling thread.
Task<AutoToneRequest> autoToneRequestOf(std::shared_ptr<const QImage> image, AutoToneMode mode) {
    // The job holds its own reference to the image, so the pixels stay alive until a worker has
    // read them.
    std::function<AutoToneRequest()> reading = [image, mode] {
        const QImage source = premultiplied(*image);
        // A conversion that fails gives a null image too, so this check comes after it and not
        // before.
        if (source.isNull()) throw SmartFilterStateError("could not read pixels");
        const AutoToneModeInfo& info = autoToneModeInfo(mode);
        AutoToneRequest request{.rgba = QByteArray(),
                                .width = source.width(),
                                .height = source.height(),
                                .perChannel = info.perChannel,
                                .balanceColor = info.balanceColor,
                                .clipFraction = kAutoToneClip};
        // The cast comes first so that the product is made in 64 bits: 30000 x 30000 x 4 would
        // overflow an int.
        request.rgba.resize(qsizetype(source.width()) * source.height() * 4);
        // Copied row by row because a QImage may have rows wider in memory than width * 4, while
        // the request is packed without gaps.
        for (int y = 0; y < source.height(); ++y)
            std::memcpy(request.rgba.data() + qsizetype(y) * source.width() * 4, source.constScanLine(y),
                        size_t(source.width()) * 4);
        return request;
    };
    co_return co_await runPixelJob(std::move(reading));
}

// Tone changes colours and not the size, so the padding is passed on as it came.
Task<SmartRaster> applyAutoTone(SmartRaster image, AutoToneMode mode) {
    AutoToneRequest request = co_await autoToneRequestOf(image.image, mode);
    // Taken before the request is moved away; the bytes that come back carry no size of their own.
    const int width = request.width, height = request.height;
    QByteArray toned = co_await autoToneOnWorker(std::move(request));
    std::function<QImage()> unpacking = [toned = std::move(toned), width, height] {
        QImage out(width, height, QImage::Format_RGBA8888_Premultiplied);
        for (int y = 0; y < height; ++y)
            std::memcpy(out.scanLine(y), toned.constData() + qsizetype(y) * width * 4, size_t(width) * 4);
        return out;
    };
    QImage out = co_await runPixelJob(std::move(unpacking));
    co_return SmartRaster{std::make_shared<const QImage>(std::move(out)), image.padding};
}

// The graded picture keeps the padding it came with. No result means the shader could not be had,
// which is thrown so that runSmartFilters records it and goes on with the next entry.
Task<SmartRaster> applyAdjustment(SmartRaster image, ImageAdjustments adjustments, std::string scope) {
    std::optional<QImage> graded = co_await gradeImageForBake(std::move(adjustments), std::move(scope), *image.image);
    if (!graded) throw SmartFilterStateError("adjustment shader unavailable");
    co_return SmartRaster{std::make_shared<const QImage>(std::move(*graded)), image.padding};
}

// The picture grown by the margin, drawn off the calling thread; the picture itself without one.
Task<QImage> paddedOffThread(std::shared_ptr<const QImage> image, SmartFilterInsets margin) {
    // Copying a QImage shares its pixels, so a filter without a margin costs no drawing here.
    if (margin.isZero()) co_return *image;
    std::function<QImage()> drawing = [image, margin] {
        return padded(*image, int(margin.left), int(margin.top), int(margin.right), int(margin.bottom));
    };
    co_return co_await runPixelJob(std::move(drawing));
}

// A step's picture, and how its filter ran coarser when it did.
struct SmartFilterStep {
    SmartRaster image;
    std::optional<FilterReduction> reduction;
};

// Widens the picture by what the filter needs and describes it to the filter both in raster pixels
// and in source units. The context is a reference into the frame of applyEntry, which awaits this
// task and so outlives it.
Task<SmartFilterStep> applyFilter(SmartRaster image, QSizeF source, SmartFilterEntry entry,
                                  const FilterRunContext& context) {
    const FilterSpec* spec = filterSpecById(entry.specId);
    if (!spec) throw SmartFilterStateError("unknown filter " + entry.specId);
    const WireResult decoded = valuesFromWire(*spec, entry.values);
    if (const auto* problem = std::get_if<WireError>(&decoded)) throw FilterRefusal(problem->message);
    const FilterValues values = std::get<WireOk>(decoded).values;
    const SmartFilterInsets before = image.padding;
    // Earlier filters may have grown the picture, so their padding is taken off to find the
    // content's own width. A 1040 pixel picture with 20 on each side has 1000 of content; for a
    // source 2000 wide the scale is 0.5.
    const double contentWidth = image.image->width() - before.left - before.right;
    const double scale = source.width() > 0 ? contentWidth / source.width() : 1;
    // The padding of a side, summed over the stack, stays within the longer source side in pixels:
    // a 2000 x 1000 source at scale 0.5 allows 1000.
    const double cap = std::ceil(std::max({source.width(), source.height(), 0.0}) * scale);
    // The outset is in source units: 30 units at scale 0.5 add 15 pixels to the 20 already there.
    const SmartFilterInsets margin = stepMargin(smartFilterEntryOutset(entry, source), scale, before, cap);
    const QImage read = co_await paddedOffThread(image.image, margin);
    // A cancel may have come while the margin was drawn; this stops before the costly part.
    context.throwIfCancelled();
    const SmartFilterInsets total = before + margin;
    FilterInput input;
    input.image = read;
    input.scale = scale;
    // Back in source units: the picture is now 1070 pixels wide, so at scale 0.5 it spans 2140
    // units.
    input.sourceRect = QRectF(0, 0, read.width() / scale, read.height() / scale);
    // The content's place inside sourceRect, in units: 35 pixels of total padding put its left
    // edge at 70. contentOrigin below gives the same corner in pixels, 35.
    input.frame = QRectF(total.left / scale, total.top / scale, source.width(), source.height());
    input.visibleRect = input.frame;
    input.contentOrigin = QPointF(total.left, total.top);
    BudgetedFilterRun out = co_await runFilterWithinBudget(*spec, std::move(input), values, context);
    // The total is stored, not this step's margin alone, so that the next filter subtracts the
    // right amount.
    SmartFilterStep step{SmartRaster{std::make_shared<const QImage>(std::move(out.image)), total}, out.reduction};
    co_return step;
}

Task<SmartFilterStep> applyEntry(SmartRaster image, QSizeF sourceSize, SmartFilterEntry entry, std::string scope,
                                 FilterRunContext context) {
    if (!image.image || image.image->isNull()) throw SmartFilterStateError("could not read pixels");
    SmartFilterStep step;
    switch (entry.kind) {
        case SmartFilterKind::unknown:
            throw SmartFilterStateError("an entry this build cannot read");
        case SmartFilterKind::autoTone:
            step.image = co_await applyAutoTone(std::move(image), entry.mode);
            co_return step;
        case SmartFilterKind::adjust:
            step.image = co_await applyAdjustment(std::move(image), entry.adjustments, std::move(scope));
            co_return step;
        case SmartFilterKind::filter:
            // This kind alone can widen the padding or report a reduction; the two kinds above
            // return with the reduction empty.
            break;
    }
    co_return co_await applyFilter(std::move(image), sourceSize, std::move(entry), context);
}

}  // namespace

// An id that failed more than once appears once here, and the order of the failures is lost.
std::set<std::string> SmartFilterRunResult::failedIds() const {
    std::set<std::string> ids;
    for (const auto& failure : failures) ids.insert(failure.first);
    return ids;
}

// Rethrows to sort the error by type, so error must not be null. The specific types stand before
// std::exception: SmartFilterStateError derives from it and would otherwise lose its "Bad state: "
// prefix.
std::string smartFilterFailureMessage(std::exception_ptr error) {
    try {
        std::rethrow_exception(error);
    } catch (const FilterRefusal& refusal) {
        return refusal.message();
    } catch (const SmartFilterStateError& state) {
        return state.toString();
    } catch (const FilterValueStateError& state) {
        return state.toString();
    } catch (const std::exception& other) {
        return other.what();
    } catch (...) {
        return "unknown error";
    }
}

// Unlike runSmartFilters it records nothing: failures leave as exceptions, the entry's enabled
// flag is not looked at, and a reduction is dropped with the rest of the step.
Task<SmartRaster> applySmartFilterEntry(SmartRaster image, QSizeF sourceSize, SmartFilterEntry entry, std::string scope,
                                        FilterRunContext context) {
    Task<SmartFilterStep> applying =
        applyEntry(std::move(image), sourceSize, std::move(entry), std::move(scope), context);
    SmartFilterStep step = co_await std::move(applying);
    co_return std::move(step.image);
}

Task<SmartFilterRunResult> runSmartFilters(SmartRaster content, QSizeF sourceSize, std::string scope,
                                           std::vector<SmartFilterEntry> entries, FilterRunContext context) {
    SmartFilterRunResult result;
    SmartRaster current = content;
    bool applied = false;
    for (SmartFilterEntry& entry : entries) {
        if (!entry.enabled) continue;
        context.throwIfCancelled();
        // Copied now because the entry is moved into the step below, while the id is still needed
        // for its reduction or failure.
        const std::string id = entry.id;
        std::exception_ptr failure;
        try {
            // Made before the co_await: GCC 12 releases temporaries built inside one twice.
            Task<SmartFilterStep> applying = applyEntry(current, sourceSize, std::move(entry), scope, context);
            // The step got a copy of current, so a throw here leaves the last good picture in
            // place. When the second of three entries fails, the third runs on the result of the
            // first.
            SmartFilterStep step = co_await std::move(applying);
            current = std::move(step.image);
            if (step.reduction) result.reductions.emplace_back(id, *step.reduction);
            applied = true;
            // What the step's bands held goes back before the next one takes its own: the allocator
            // would otherwise keep each step's freed buffers on top of the next step's.
            WorkerPool::shared().post([] { releaseFreedMemory(); });
        } catch (const FilterCancelledSignal&) {
            // Must come before the catch-all, which would record the cancel as a failure and carry
            // on with the stack.
            throw;
        } catch (...) {
            failure = std::current_exception();
        }
        if (!failure) continue;
        const std::string message = smartFilterFailureMessage(failure);
        std::string logged = message;
        try {
            std::rethrow_exception(failure);
        } catch (const FilterRefusal& refusal) {
            // The log gets the refusal's longer form, while the recorded failure keeps the plain
            // message.
            logged = refusal.toString();
        } catch (...) {
        }
        logDebug("[smart-filter]", "Smart filter " + id + " skipped - " + logged);
        result.failures.emplace_back(id, message);
    }
    // Catches a cancel that came during the last step, which no further turn of the loop would
    // notice.
    context.throwIfCancelled();
    // Also reached when each enabled entry failed. Until a step succeeds current shares the
    // content's image, so a deep copy is needed to give the result an image of its own.
    if (!applied) current = SmartRaster{std::make_shared<const QImage>(content.image->copy()), content.padding};
    result.image = std::move(current);
    co_return result;
}

}  // namespace vd
