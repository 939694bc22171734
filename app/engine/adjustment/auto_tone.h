// Automatic tone correction: black and white points from the picture's histograms (per channel
// or shared), a stretch between them and, for colour, a balance of the channel means. Runs on a
// worker over copied bytes.
#pragma once

#include "framework/async/task.h"

#include <QByteArray>

#include <cstdint>
#include <string_view>
#include <utility>

namespace vd {

// The smart-filter entry's mode (layers/smart_object/smart_filter_entry.h), with its name there.
enum class AutoToneMode : uint8_t;

struct AutoToneModeInfo {
    std::string_view label;
    bool perChannel;
    bool balanceColor;
};

const AutoToneModeInfo& autoToneModeInfo(AutoToneMode mode);

struct AutoToneRequest {
    QByteArray rgba;  // 8-bit premultiplied RGBA, rows top to bottom
    int width = 0;
    int height = 0;
    bool perChannel = true;
    bool balanceColor = false;
    double clipFraction = 0.0025;
};

// The corrected picture, of the request's length. Histogram weights are 64-bit, so pictures of
// any size count without overflow.
QByteArray computeAutoToneRgba(const AutoToneRequest& request);
// The request run on the worker pool.
Task<QByteArray> autoToneOnWorker(AutoToneRequest request);

// The first levels from the bottom and from the top whose running sums exceed threshold.
std::pair<int, int> histogramTails(const std::uint64_t* histogram, std::uint64_t threshold);

}  // namespace vd
