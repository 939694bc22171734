// Concentric rings about an origin, fading with the distance, optionally wavy.
#pragma once

#include "engine/generators/generator/generator.h"

namespace vd {

class RipplesGenerator final : public Generator {
  public:
    const ParamsSchemaPtr& schema() const override;
    QByteArray generate(const GenContext& context) const override;
};

}  // namespace vd
