// The stores whose contents travel inside a project archive, and the measurer that grows the
// text boxes of older documents, as one value: save, open and autosave make their project
// service from it.
#pragma once

#include "layers/migration/legacy_text_box.h"
#include "engine/project_archive/project_side_stores.h"
#include "services/project/service/archive_font_services.h"
#include "services/project/service/tessaryn_project_service.h"

#include <memory>

namespace vd {

struct ProjectStores {
    std::shared_ptr<UserLutSource> luts;
    std::shared_ptr<UserPatternStore> patterns;
    std::shared_ptr<CmykProfileStore> profiles;
    std::shared_ptr<ArchiveFontServices> fonts;  // none: nothing recorded, embedded or registered
    std::shared_ptr<const TextBoxMeasurer> textMeasurer;  // none: older text boxes keep their size

    // Stores that hold nothing and accept nothing, no fonts and no measurer.
    static ProjectStores empty();

    // A service over these stores; this value must outlive every call on it.
    TessarynProjectService service() const;

    bool operator==(const ProjectStores&) const = default;
};

}  // namespace vd
