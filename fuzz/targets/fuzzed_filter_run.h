// One fuzzed filter run, shared by the filter family fuzzers.
//
// Input: byte 0 picks the filter among the target's ids, bytes 1 and 2 the width and height
// (1..32), byte 3 the scale (2^((b - 128) / 16), or 0 for b = 0), then width x height x 4 pixel
// bytes, then the values' JSON, decoded by the filter codec. A run may refuse, but it must never
// fault, and what it answers has the picture's size.
#pragma once

#include "framework/async/task.h"
#include "engine/filters/model/filter_input.h"
#include "engine/filters/model/filter_run_bindings.h"
#include "engine/filters/model/filter_run_context.h"
#include "engine/filters/registry/filter_registry.h"
#include "engine/filters/wire/filter_wire_codec.h"

#include <QEventLoop>
#include <QImage>

#include <nlohmann/json.hpp>

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <exception>
#include <span>
#include <string>

namespace vd::fuzz {

// Runs the event loop until the run ends: refusals, cancellations and values the bindings read
// as another kind are fine; a result of another size than the input's is not.
inline void runFilterToEnd(Task<QImage> task, QSize size) {
    bool done = false;
    Task<void> waiter = [](Task<QImage>& awaited, bool& finished, QSize expected) -> Task<void> {
        try {
            const QImage out = co_await awaited;
            if (out.size() != expected) std::abort();
        } catch (const FilterRefusal&) {
        } catch (const FilterCancelledSignal&) {
        } catch (const std::exception&) {
            // A value the bindings read as another kind; the codec keeps these away in practice.
        }
        finished = true;
    }(task, done, size);
    QEventLoop loop;
    while (!done) loop.processEvents(QEventLoop::WaitForMoreEvents);
}

inline int runFuzzedFilter(const uint8_t* data, size_t size, std::span<const char* const> ids) {
    constexpr std::size_t kHeader = 4;
    // Scales past this only lengthen the kernels (a 250-pixel radius at scale 240 is a
    // 60,000-pixel Gaussian): minutes a run under the fuzzer's instrumentation, nothing new.
    constexpr double kMaxScale = 4;
    if (size < kHeader) return 0;
    const std::string id = ids[data[0] % ids.size()];
    const int width = 1 + data[1] % 32, height = 1 + data[2] % 32;
    const double scale = data[3] == 0 ? 0.0 : std::pow(2.0, (int(data[3]) - 128) / 16.0);
    if (scale > kMaxScale) return 0;
    const std::size_t pixelBytes = std::size_t(width) * height * 4;
    if (size < kHeader + pixelBytes) return 0;
    QImage image(width, height, QImage::Format_RGBA8888_Premultiplied);
    for (int y = 0; y < height; ++y)
        std::memcpy(image.scanLine(y), data + kHeader + std::size_t(y) * width * 4, width * 4);
    const Json json = Json::parse(data + kHeader + pixelBytes, data + size, nullptr, false);
    const FilterSpec* spec = filterSpecById(id);
    const WireResult decoded = valuesFromWire(*spec, json.is_discarded() ? Json::object() : json);
    const auto* ok = std::get_if<WireOk>(&decoded);
    if (!ok) return 0;
    FilterInput input;
    input.image = image;
    input.scale = scale;
    input.sourceRect = QRectF(0, 0, scale > 0 ? width / scale : 0, scale > 0 ? height / scale : 0);
    input.frame = input.sourceRect.adjusted(1, 1, -1, -1);
    input.visibleRect = input.frame;
    runFilterToEnd(FilterRunBindings::find(id)(input, ok->values, FilterRunContext::never()), image.size());
    return 0;
}

}  // namespace vd::fuzz
