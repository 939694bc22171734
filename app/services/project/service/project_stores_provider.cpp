/*
 * Starts the shared value as the empty stores and accepts a replacement only when the three stores
 * that ProjectStores::service() dereferences are set.
 */
#include "services/project/service/project_stores_provider.h"

#include <stdexcept>

namespace vd {

const NotifierProvider<ProjectStoresNotifier> projectStoresProvider;

ProjectStores ProjectStoresNotifier::build(Ref&) {
    return ProjectStores::empty();
}

void ProjectStoresNotifier::replace(ProjectStores stores) {
    if (!stores.luts || !stores.patterns || !stores.profiles)
        throw std::invalid_argument("Project stores need a LUT source, a pattern store and a profile store");
    setState(std::move(stores));
}

}  // namespace vd
