// Two octaves of value noise stretched into vertical streaks between two colours.
#pragma once

#include "engine/generators/generator/generator.h"

namespace vd {

class FibersGenerator final : public Generator {
  public:
    const ParamsSchemaPtr& schema() const override;
    QByteArray generate(const GenContext& context) const override;
};

}  // namespace vd
