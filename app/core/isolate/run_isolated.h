// Runs a computation off the UI thread on plain data: a byte buffer in, a byte buffer out.
#pragma once

#include "framework/async/task.h"

#include <QByteArray>

#include <functional>
#include <string>

namespace vd {

// Runs computation(input) on a background worker (named debugName while it runs, when
// given) and completes with its result, or rethrows its error, back on the calling thread.
// The computation must capture nothing shared with the caller.
Task<QByteArray> runIsolated(std::function<QByteArray(QByteArray)> computation, QByteArray input,
                             std::string debugName = {});

}  // namespace vd
