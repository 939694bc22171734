/*
 * Gets a picture file ready for a device screen in two awaited steps: the shared decodes load it
 * to cover a box shaped like the screen, then a worker turns it into upload pixels for the same
 * aspect.
 */
#include "services/showcase/driver/showcase_screen_picture.h"

#include "engine/image/decode/picture_file_decodes.h"
#include "framework/async/thread_hop.h"
#include "framework/async/worker_pool.h"

#include <algorithm>
#include <cmath>

namespace vd {

QSize showcaseScreenPictureBox(double aspect) {
    constexpr int edge = kShowcaseCoverMaxEdge;
    // Negating the test sends NaN to the square box too, since comparisons with NaN are false.
    if (!(aspect > 0) || !std::isfinite(aspect)) return {edge, edge};
    // An aspect of 2 halves the height; the clamp keeps an extreme aspect from rounding to zero.
    if (aspect >= 1) return {edge, std::clamp(static_cast<int>(std::lround(edge / aspect)), 1, edge)};
    return {std::clamp(static_cast<int>(std::lround(edge * aspect)), 1, edge), edge};
}

Task<std::optional<ShowcaseCoverPixels>> showcaseScreenPicture(std::string path, double aspect) {
    Task<ImagePtr> decoding = PictureFileDecodes::instance().cover(std::move(path), showcaseScreenPictureBox(aspect));
    const ImagePtr picture = co_await decoding;
    if (!picture || picture->isNull()) co_return std::nullopt;
    const Executor onWorker = workerPoolExecutor();
    OffThreadAwaiter<std::optional<ShowcaseCoverPixels>> converting(
        onWorker, [picture, aspect]() -> std::optional<ShowcaseCoverPixels> {
            return showcaseCoverPixels(*picture, aspect);
        });
    co_return co_await converting;
}

}  // namespace vd
