#include "vireldeck_app/app/color_seam_overrides.h"

#include "engine/color/cmyk/cmyk_proof_cache.h"
#include "ui/cmyk_fields/cmyk_row.h"

namespace vd {

Override cmykFieldsOverride() {
    return cmykFieldsBuilderProvider.overrideWithValue(cmykFieldsBuilder(CmykProofCache::instance()));
}

}  // namespace vd
