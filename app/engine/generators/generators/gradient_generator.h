// A linear, radial or angular two-colour gradient between two points.
#pragma once

#include "engine/generators/generator/generator.h"

namespace vd {

class GradientGenerator final : public Generator {
  public:
    const ParamsSchemaPtr& schema() const override;
    QByteArray generate(const GenContext& context) const override;
};

}  // namespace vd
