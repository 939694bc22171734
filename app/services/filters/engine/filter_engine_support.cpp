#include "services/filters/engine/filter_engine_support.h"

#include "services/filters/model/filter_run_context.h"

namespace vd {

QImage copyImage(const QImage& image) {
    QImage copy = image.convertToFormat(QImage::Format_RGBA8888_Premultiplied);
    copy.detach();
    return copy;
}

Task<void> ensureShaderReady(std::function<bool()> isReady, std::function<void()> preload) {
    try {
        preload();
    } catch (const std::exception&) {
        // The wrapper is now loaded or marked failed; the test below decides.
    }
    if (!isReady()) throw FilterRefusal("This filter could not start - try again");
    co_return;
}

}  // namespace vd
