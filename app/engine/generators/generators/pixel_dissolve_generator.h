// Large pixel cells that thin out, shrink and fade away from an origin.
#pragma once

#include "engine/generators/generator/generator.h"

namespace vd {

class PixelDissolveGenerator final : public Generator {
  public:
    const ParamsSchemaPtr& schema() const override;
    QByteArray generate(const GenContext& context) const override;
};

// The survival value in [0, 1] of the cell at a row and column for a seed: a 64-bit
// multiply-xorshift hash that wraps, of which the low 16 bits count.
double cellHash(int64_t row, int64_t column, int64_t seed);

}  // namespace vd
