// Rays fanning out from a source point, broken up by seeded noise, fading with distance.
#pragma once

#include "engine/generators/generator/generator.h"

namespace vd {

class LightRaysGenerator final : public Generator {
  public:
    const ParamsSchemaPtr& schema() const override;
    QByteArray generate(const GenContext& context) const override;
};

}  // namespace vd
