// Per-pixel random grey or colour noise, uniform or Gaussian, opaque.
#pragma once

#include "engine/generators/generator/generator.h"

namespace vd {

class NoiseGenerator final : public Generator {
  public:
    const ParamsSchemaPtr& schema() const override;
    QByteArray generate(const GenContext& context) const override;
};

}  // namespace vd
