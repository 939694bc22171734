// The Showcase bakes as one-shot jobs on the worker pool: the stores hand in the downloaded
// bytes and get plain data back on the thread that awaited, never baking on the UI thread.
#pragma once

#include "framework/async/task.h"
#include "services/hdri/bake/showcase_ibl_bake.h"

#include <QByteArray>

#include <optional>

namespace vd {

// Decoder failures (HdrFormatException) reach the awaiter.
Task<ShowcaseIblBake> bakeShowcaseIblOnWorker(QByteArray hdrBytes);
Task<QByteArray> bakeShowcaseSkyOnWorker(QByteArray hdrBytes, std::optional<SkyNormalisation> normalise);

}  // namespace vd
