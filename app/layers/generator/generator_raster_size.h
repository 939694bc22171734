// The pixel sizes recipes bake at, from the layer's bounds.
#pragma once

#include <QRectF>

#include <cstdint>
#include <optional>

namespace vd {

struct RasterSize {
    int width = 1;
    int height = 1;
    bool operator==(const RasterSize& other) const = default;
};

enum class CodeSpanAxis : uint8_t { square, horizontal };

// Never more pixels than layer units, the longer side at most 4096 (1024 for drafts).
RasterSize generatorRasterSize(const QRectF& bounds, bool draft = false);
// As above, but up to twice the layer units so lines and text stay sharp.
RasterSize chartRasterSize(const QRectF& bounds, bool draft = false);
// A code symbol at three times its span or ten pixels per module, up to a span of 1536 (1024).
RasterSize codeRasterSize(const QRectF& bounds, std::optional<int64_t> moduleCount, bool draft, CodeSpanAxis axis);

}  // namespace vd
