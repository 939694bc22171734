// The palette's colours as bands, diagonal bands, a grid or a split; a seed shuffles them.
#pragma once

#include "engine/generators/generator/generator.h"

namespace vd {

class PaletteBlocksGenerator final : public Generator {
  public:
    const ParamsSchemaPtr& schema() const override;
    QByteArray generate(const GenContext& context) const override;
};

}  // namespace vd
