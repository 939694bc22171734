/*
 * Builds the project service from dereferenced store pointers, so luts, patterns and profiles must
 * be set, while fonts and textMeasurer may be null.
 */
#include "services/project/service/project_stores.h"

namespace vd {

ProjectStores ProjectStores::empty() {
    return ProjectStores{std::make_shared<EmptyUserLutSource>(), std::make_shared<EmptyUserPatternStore>(),
                         std::make_shared<EmptyCmykProfileStore>(), nullptr, nullptr};
}

TessarynProjectService ProjectStores::service() const {
    return TessarynProjectService({*luts, *patterns, *profiles, fonts.get()}, textMeasurer.get());
}

}  // namespace vd
