// The distort program's picture, drawn on bands of rows in runs of columns: each row's source
// places worked a vector's lanes at a time (eight where the processor has AVX2) in the program's
// float arithmetic (a displacement map read as the program's sampler reads it), then read with
// fixed-point bilinear weights.
#pragma once

#include "framework/async/task.h"
#include "engine/filters/distort/distort_mapping.h"
#include "engine/filters/model/filter_run_context.h"

#include <QImage>
#include <QPointF>
#include <QRectF>

namespace vd {

// packed: premultiplied RGBA8888; frame: distortFrameFor's whole-pixel frame, not empty. An offset
// table must hold one offset per frame row and column. FilterCancelledSignal when cancelled.
Task<QImage> distortPass(QImage packed, DistortEdges edges, QRectF frame, DistortMapping mapping, QPointF centre,
                         FilterRunContext context);

}  // namespace vd
