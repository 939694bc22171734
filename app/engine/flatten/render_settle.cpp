#include "engine/flatten/render_settle.h"

namespace vd {
namespace {

RenderSettledLoop& installedSettledLoop() {
    static RenderSettledLoop loop;
    return loop;
}

Task<QImage> renderOnce(SettledRender render) {
    QImage image = co_await render();
    co_return image;
}

}  // namespace

void installRenderSettledLoop(RenderSettledLoop loop) {
    installedSettledLoop() = std::move(loop);
}

Task<QImage> renderSettled(SettledRender render) {
    // A copy: the installed loop may be replaced while this render waits.
    const RenderSettledLoop loop = installedSettledLoop();
    if (!loop) return renderOnce(std::move(render));
    return loop(std::move(render));
}

}  // namespace vd
