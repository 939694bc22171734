#include "vireldeck_app/app/engine_installs.h"

#include "framework/providers/provider_container.h"
#include "services/project/service/project_stores_provider.h"

namespace vd {
namespace {

// What a project archive carries beside its layers, member by member as the subsystems that own
// each store arrive; until then the empty stores, which hold and accept nothing.
ProjectStores projectStores() {
    return ProjectStores::empty();
}

}  // namespace

void installEngine(ProviderContainer& container) {
    container.notifier(projectStoresProvider).replace(projectStores());
}

}  // namespace vd
