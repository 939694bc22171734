#include "layers/base/layer_render_context.h"

#include "framework/threads/mutex.h"
#include "layers/base/editor_layer.h"

#include <functional>
#include <map>
#include <string>

namespace vd {
namespace {

struct BodyPainters {
    Mutex mutex;
    std::map<std::string, LayerBodyPainter, std::less<>> byKind GUARDED_BY(mutex);
};

BodyPainters& painters() {
    static BodyPainters installed;
    return installed;
}

}  // namespace

void setLayerBodyPainter(std::string_view kind, LayerBodyPainter painter) {
    BodyPainters& all = painters();
    const MutexLock lock(all.mutex);
    if (painter == nullptr)
        all.byKind.erase(std::string(kind));
    else
        all.byKind.insert_or_assign(std::string(kind), painter);
}

void paintLayerBody(const EditorLayer& layer, Canvas& canvas, const LayerRenderContext& context) {
    LayerBodyPainter painter = nullptr;
    {
        BodyPainters& all = painters();
        const MutexLock lock(all.mutex);
        if (const auto found = all.byKind.find(layer.kindName()); found != all.byKind.end()) painter = found->second;
    }
    if (painter != nullptr) painter(layer, canvas, context);
}

}  // namespace vd
