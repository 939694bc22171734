#include "vireldeck_app/app/material_installs.h"

#include "services/effects/effect_seams.h"
#include "services/effects/material/material_renderer.h"
#include "services/effects/material/material_tags.h"

namespace vd {

void installMaterialRenderer() {
    EffectSeams seams = EffectSeams::current();
    seams.paintMaterial = &MaterialRenderer::paint;
    seams.materialTags = &materialTags;
    EffectSeams::install(std::move(seams));
}

}  // namespace vd
