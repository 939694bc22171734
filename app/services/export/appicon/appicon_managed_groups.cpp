#include "services/export/appicon/appicon_managed_groups.h"

#include "layers/group/group_layer.h"

#include <algorithm>

namespace vd {

bool isAppIconManagedGroup(const EditorLayer& layer) {
    if (!dynamic_cast<const GroupLayer*>(&layer)) return false;
    return std::find(kAppIconManagedGroupNames.begin(), kAppIconManagedGroupNames.end(), layer.name()) !=
           kAppIconManagedGroupNames.end();
}

std::shared_ptr<const GroupLayer> findAppIconGroup(const EditorDocumentState& document, std::string_view name) {
    for (const LayerPtr& layer : document.layers) {
        if (!layer || layer->name() != name) continue;
        if (auto group = std::dynamic_pointer_cast<const GroupLayer>(layer)) return group;
    }
    return nullptr;
}

}  // namespace vd
