// One pass of the distort program's picture over the image for any distort mapping; the result
// has the input's size and pixels outside the frame are left as they are.
#pragma once

#include "framework/async/task.h"
#include "framework/canvas/shader.h"
#include "engine/filters/distort/distort_mapping.h"
#include "engine/filters/model/filter_run_context.h"
#include "engine/image/shaders/fragment_shader_wrapper.h"

#include <QImage>
#include <QPointF>
#include <QRectF>

#include <optional>

namespace vd {

// The distort program, which drew every kind a pixel at a time before the banded pass: kept as
// the picture the pass is held to.
class DistortShader : public FragmentShaderWrapper {
  public:
    static DistortShader& instance();
    // Nothing until the program is loaded; a missing table or map is replaced by the image.
    std::optional<Shader> buildShader(QPointF center, DistortEdges edges, const QRectF& frame, const QImage& image,
                                      const QImage& map, int kind, const std::array<double, 4>& params,
                                      const QImage& table) const;

  private:
    DistortShader();
};

// The frame widened outwards to whole pixels and clamped to the image; the zero rect when
// nothing of it is left.
QRectF distortFrameFor(const QRectF& frame, int width, int height);

// frame: the content rect in image pixels; center in image pixels, the frame's centre when
// absent. An offset table must hold one offset per frame row and per frame column
// (std::invalid_argument otherwise). Drawn on bands of rows (FilterCancelledSignal when context
// is cancelled).
Task<QImage> applyDistort(QImage image, DistortEdges edges, QRectF frame, DistortMapping mapping,
                          std::optional<QPointF> center = std::nullopt,
                          FilterRunContext context = FilterRunContext::never());

}  // namespace vd
