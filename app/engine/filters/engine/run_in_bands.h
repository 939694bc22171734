// The CPU band runner: an image cut into bands of rows, each band a view of its rows and halo
// run by a kernel on a background worker; as many bands run at once as the plan has workers, a
// worker taking the next band as soon as it ends one, until the run ends or is cancelled.
#pragma once

#include "framework/async/task.h"
#include "engine/filters/engine/band_slice.h"

#include <QByteArray>
#include <QImage>

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>

namespace vd {

struct FilterRunContext;

struct BandRunOptions {
    int minBandRows = 32;
    // Processors to plan for; 0: the host's.
    int processors = 0;
    // Above 0, no band holds more pixels than this (unless minBandRows asks more), so that the
    // bands still running when a run is cancelled are small.
    std::int64_t maxBandPixels = 0;
    // What owns the pixels when they are a view of another buffer: every band holds it until it
    // ends, also after a cancelled run has gone.
    std::shared_ptr<const void> pixelsOwner;
};

// The band size of the filters' runs: the bands running when a run is cancelled take a fraction
// of a second for most kernels even on the largest layer.
inline constexpr std::int64_t kCancellableBandPixels = 262'144;

// pixels: the whole image, packed RGBA of width x height. Completes with a new buffer of the
// same size, or nothing when isCancelled answered true before the first band or while bands ran
// (then at once: the running bands end on their own, and no other begins). A kernel's failure
// propagates once the bands running beside it have finished; no other band begins. A kernel
// answering more rows than its band is an error (std::length_error).
Task<std::optional<QByteArray>> runInBands(int height, std::function<bool()> isCancelled, int halo, QByteArray pixels,
                                           int width, BandKernel kernel, BandRunOptions options = {});
// The same with each band written straight into the result.
Task<std::optional<QByteArray>> runInBands(int height, std::function<bool()> isCancelled, int halo, QByteArray pixels,
                                           int width, BandWriter writer, BandRunOptions options = {});

// The common entry of the CPU filters: image in, a new image of the same size out, the bands
// at least max(2 halo, 32) rows high. FilterRefusal when the image's pixels cannot be read,
// FilterCancelledSignal when the run was cancelled.
Task<QImage> runPixelateBands(QImage image, int halo, const FilterRunContext& context, BandKernel kernel,
                              int processors = 0);
Task<QImage> runPixelateBands(QImage image, int halo, const FilterRunContext& context, BandWriter writer,
                              int processors = 0);

// The image's premultiplied RGBA bytes, packed; FilterRefusal when it has none to read.
QByteArray readFilterPixels(const QImage& image);
// The same, read off the calling thread: a large picture's copy takes a while.
Task<QByteArray> readFilterPixelsOffThread(QImage image);
// The packed bytes of an image already in the engine's form, without copying them (the image
// must outlive the answer); a copy otherwise.
QByteArray viewFilterPixels(const QImage& packed);
// Packed premultiplied RGBA bytes back into an image, sharing the buffer.
QImage imageFromFilterPixels(QByteArray bytes, int width, int height);

}  // namespace vd
