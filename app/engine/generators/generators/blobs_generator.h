// A few large soft-edged discs in the palette's colours over an opaque background.
#pragma once

#include "engine/generators/generator/generator.h"

namespace vd {

class BlobsGenerator final : public Generator {
  public:
    const ParamsSchemaPtr& schema() const override;
    QByteArray generate(const GenContext& context) const override;
};

}  // namespace vd
