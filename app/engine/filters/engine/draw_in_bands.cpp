#include "engine/filters/engine/draw_in_bands.h"

#include "engine/filters/engine/cancellable_wait.h"
#include "engine/filters/engine/filter_engine_support.h"
#include "engine/filters/engine/pixel_job.h"
#include "engine/filters/model/filter_run_context.h"

#include <algorithm>
#include <cstring>
#include <utility>
#include <vector>

namespace vd {

namespace {

using Bands = std::vector<std::pair<int, QImage>>;

// The bands side by side in one picture: each band's rows copied where they go, as drawing them
// over a transparent picture would leave them, without the blend.
QImage joinBands(const Bands& bands, int width, int height) {
    QImage joined(width, height, QImage::Format_RGBA8888_Premultiplied);
    joined.fill(Qt::transparent);
    for (const auto& [top, image] : bands) {
        const QImage band = image.convertToFormat(joined.format());
        const std::size_t rowBytes = std::size_t(std::min(width, band.width())) * 4;
        for (int y = 0; y < band.height() && top + y < height; ++y)
            std::memcpy(joined.scanLine(top + y), band.constScanLine(y), rowBytes);
    }
    return joined;
}

}  // namespace

int bandRowsFor(int width, int height, int pixelBudget) {
    return std::max(1, std::min(height, pixelBudget / std::max(width, 1)));
}

Task<QImage> drawInBands(int height, int pixelBudget, const FilterRunContext& context,
                         std::function<Shader(double top)> shaderForBand, int width) {
    const std::function<bool()> isCancelled = context.isCancelled;
    const int rowsPerBand = bandRowsFor(width, height, pixelBudget);
    Bands bands;
    for (int top = 0; top < height; top += rowsPerBand) {
        if (isCancelled && isCancelled()) throw FilterCancelledSignal();
        const Shader shader = shaderForBand(double(top));
        // A cancel does not wait for the band being drawn: it ends on its own.
        Task<std::optional<QImage>> drawn =
            unlessCancelled(runPixelProgram(shader, width, std::min(rowsPerBand, height - top)), isCancelled);
        std::optional<QImage> band = co_await drawn;
        if (!band) throw FilterCancelledSignal();
        bands.emplace_back(top, std::move(*band));
    }
    if (bands.size() == 1) co_return std::move(bands.front().second);
    std::function<QImage()> joining = [bands = std::move(bands), width, height] {
        return joinBands(bands, width, height);
    };
    co_return co_await runPixelJob(std::move(joining));
}

}  // namespace vd
