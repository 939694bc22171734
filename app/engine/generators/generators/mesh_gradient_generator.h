// A free-form blend of colours pinned to points, mixed by inverse-distance weights.
#pragma once

#include "engine/generators/generator/generator.h"

namespace vd {

class MeshGradientGenerator final : public Generator {
  public:
    const ParamsSchemaPtr& schema() const override;
    QByteArray generate(const GenContext& context) const override;
};

}  // namespace vd
