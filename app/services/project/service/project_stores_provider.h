// The process's project stores as a provider. The empty stores stand until the engine installs
// at start-up put each subsystem's own store in place (profiles, LUTs, the text measurer, fonts,
// patterns); tests put recording ones in the same way.
#pragma once

#include "framework/providers/notifier.h"
#include "framework/providers/notifier_provider.h"
#include "services/project/service/project_stores.h"

namespace vd {

class ProjectStoresNotifier : public Notifier<ProjectStores> {
  public:
    ProjectStores build(Ref& ref) override;

    // Throws std::invalid_argument when a store is missing (fonts and the measurer may be none).
    void replace(ProjectStores stores);
};

extern const NotifierProvider<ProjectStoresNotifier> projectStoresProvider;

}  // namespace vd
