// A glow at a point, four ghosts along the line through the centre, and six streaks.
#pragma once

#include "engine/generators/generator/generator.h"

namespace vd {

class LensFlareGenerator final : public Generator {
  public:
    const ParamsSchemaPtr& schema() const override;
    QByteArray generate(const GenContext& context) const override;
};

}  // namespace vd
