// Fractal value noise between two colours, optionally folded about its middle into difference clouds.
#pragma once

#include "engine/generators/generator/generator.h"

namespace vd {

class CloudsGenerator final : public Generator {
  public:
    const ParamsSchemaPtr& schema() const override;
    QByteArray generate(const GenContext& context) const override;
};

}  // namespace vd
