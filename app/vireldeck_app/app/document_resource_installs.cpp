#include "vireldeck_app/app/document_resource_installs.h"

#include "framework/async/home_thread.h"
#include "framework/lifetime/subscription.h"
#include "engine/image/compare_before_image_cache/compare_before_image_cache.h"
#include "engine/image/content_template_cache/content_template_cache.h"
#include "engine/image/content_template_cache/document_image_warmer.h"
#include "services/project/template_image_hook.h"
#include "state/documents/panels/panel_state.h"

#include <memory>

namespace vd {
namespace {

// The compare mode's seam onto the shared before-image cache; captures run on without a waiter.
class SharedCompareBeforeImages : public CompareBeforeImages {
  public:
    void capture(const std::string& key, const EditorDocumentState& document) override {
        static_cast<void>(CompareBeforeImageCache::instance().capture(key, document));
    }
    void remap(const std::string& key, const glm::dmat4& matrix) override {
        CompareBeforeImageCache::instance().remap(key, matrix);
    }
    void remapSession(const std::string& sessionId, const glm::dmat4& matrix) override {
        CompareBeforeImageCache::instance().remapSession(sessionId, matrix);
    }
};

}  // namespace

void installDocumentResources() {
    static const Subscription warmer = installDocumentImageWarmer();
    // Layers are read on a worker when a project opens: the template pictures are wired here.
    static const Subscription templates =
        installTemplateImageRead([home = runOnThisThread()](const ImageLayer& itemTemplate) {
            home([layer = itemTemplate] { ContentTemplateCache::wire(layer); });
        });
    static const bool compare = [] {
        setCompareBeforeImages(std::make_shared<SharedCompareBeforeImages>());
        return true;
    }();
    static_cast<void>(compare);
}

}  // namespace vd
