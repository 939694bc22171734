#include "services/project/template_image_hook.h"

#include <memory>

namespace vd {
namespace {

std::shared_ptr<TemplateImageRead>& installed() {
    static std::shared_ptr<TemplateImageRead> hook;
    return hook;
}

}  // namespace

Subscription installTemplateImageRead(TemplateImageRead hook) {
    auto own = std::make_shared<TemplateImageRead>(std::move(hook));
    installed() = own;
    return Subscription([weak = std::weak_ptr(own)] {
        if (installed() == weak.lock()) installed().reset();
    });
}

void notifyTemplateImageRead(const ImageLayer& itemTemplate) {
    if (const std::shared_ptr<TemplateImageRead> hook = installed()) (*hook)(itemTemplate);
}

}  // namespace vd
