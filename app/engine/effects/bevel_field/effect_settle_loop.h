// The loop of final renders over deferred effect inputs: render with a watch open on the bevel
// field cache; when the pass noted fields or waits, wait for them (at most the time-out) and render
// again, at most six passes. The stroke contours settle inside each pass, through their own pass.
// UI thread.
#pragma once

#include "framework/async/task.h"

#include <QImage>

#include <chrono>
#include <functional>

namespace vd {

inline constexpr int kMaxSettlePasses = 6;
inline constexpr std::chrono::milliseconds kSettleTimeout{10'000};

using EffectRender = std::function<Task<QImage>()>;
// One pass that lets the traced stroke edges settle; by default the render once.
using StrokeSettledPass = std::function<Task<QImage>(const EffectRender& render)>;

Task<QImage> settleEffectInputs(EffectRender render, StrokeSettledPass strokePass = {},
                                std::chrono::milliseconds timeout = kSettleTimeout);

}  // namespace vd
