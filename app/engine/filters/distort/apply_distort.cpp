/*
 * Readies an image, a frame and a mapping for one distort pass, and can also describe that picture
 * as a fragment shader. The pass path converts the image to premultiplied RGBA, aligns the frame
 * to whole pixels, checks an offset table against it and awaits distortPass, which does the
 * drawing. Code that builds offset tables must take its row and column counts from distortFrameFor
 * too, or the check here throws.
 */
#include "engine/filters/distort/apply_distort.h"

#include "framework/canvas/programs/builtin_fragment_programs.h"
#include "engine/filters/distort/distort_pass.h"
#include "engine/filters/engine/filter_engine_support.h"
#include "engine/filters/model/filter_run_context.h"

#include <cmath>
#include <stdexcept>

namespace vd {

DistortShader::DistortShader() : FragmentShaderWrapper(kDistortProgram) {}

DistortShader& DistortShader::instance() {
    static DistortShader shader;
    return shader;
}

std::optional<Shader> DistortShader::buildShader(QPointF center, DistortEdges edges, const QRectF& frame,
                                                 const QImage& image, const QImage& map, int kind,
                                                 const std::array<double, 4>& params, const QImage& table) const {
    const FragmentProgram* loaded = program();
    if (!loaded) return std::nullopt;
    const QImage& tableImage = table.isNull() ? image : table;
    const QImage& mapImage = map.isNull() ? image : map;
    // The values go by position: image size, frame edges, centre, kind, edge flag (0 for wrap, 1
    // for repeat), four parameters, four zeros, then table and map sizes, 22 floats in all.
    std::vector<float> uniforms = {float(image.width()),
                                   float(image.height()),
                                   float(frame.left()),
                                   float(frame.top()),
                                   float(frame.right()),
                                   float(frame.bottom()),
                                   float(center.x()),
                                   float(center.y()),
                                   float(kind),
                                   edges == DistortEdges::wrap ? 0.0f : 1.0f,
                                   float(params[0]),
                                   float(params[1]),
                                   float(params[2]),
                                   float(params[3]),
                                   0,
                                   0,
                                   0,
                                   0,
                                   float(tableImage.width()),
                                   float(tableImage.height()),
                                   float(mapImage.width()),
                                   float(mapImage.height())};
    // Nearest sampling keeps a table entry from being blended with its neighbours.
    return Shader::fragment(*loaded, std::move(uniforms), {image, tableImage, mapImage},
                            {SamplerFilter::linear, SamplerFilter::nearest, SamplerFilter::linear});
}

QRectF distortFrameFor(const QRectF& frame, int width, int height) {
    const double left = std::clamp(std::floor(frame.left()), 0.0, double(width));
    const double right = std::clamp(std::ceil(frame.right()), 0.0, double(width));
    const double top = std::clamp(std::floor(frame.top()), 0.0, double(height));
    const double bottom = std::clamp(std::ceil(frame.bottom()), 0.0, double(height));
    // A frame wholly outside collapses here: 120 to 150 on a width of 100 clamps to 100 and 100.
    // The negated tests also catch a NaN edge.
    if (!(right > left) || !(bottom > top)) return {};
    return QRectF(QPointF(left, top), QPointF(right, bottom));
}

Task<QImage> applyDistort(QImage image, DistortEdges edges, QRectF frame, DistortMapping mapping,
                          std::optional<QPointF> center, FilterRunContext context) {
    const QImage source = image.convertToFormat(QImage::Format_RGBA8888_Premultiplied);
    const QRectF aligned = distortFrameFor(frame, source.width(), source.height());
    // Comes before the table check, so a table of any size is accepted when no pixel is left to
    // draw.
    if (aligned.isEmpty()) co_return copyImage(source);
    if (const auto* offsets = std::get_if<DistortOffsetTable>(&mapping)) {
        const long rows = std::lround(aligned.height()), columns = std::lround(aligned.width());
        // distortPass copies the offsets without comparing their count to the frame, so a mismatch
        // has to be stopped here.
        if (long(offsets->rowOffsets.size()) != rows || long(offsets->columnOffsets.size()) != columns)
            throw std::invalid_argument("offset table is " + std::to_string(offsets->rowOffsets.size()) + " rows x " +
                                        std::to_string(offsets->columnOffsets.size()) + " columns, the frame is " +
                                        std::to_string(rows) + " x " + std::to_string(columns));
    }
    // The default centre is that of the aligned frame: 10.3 to 20.2 becomes 10 to 21, centre 15.5.
    co_return co_await distortPass(source, edges, aligned, std::move(mapping), center.value_or(aligned.center()),
                                   std::move(context));
}

}  // namespace vd
