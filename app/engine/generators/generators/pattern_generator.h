// A repeating two-colour pattern, or scattered memphis shapes, turned about the centre.
#pragma once

#include "engine/generators/generator/generator.h"

namespace vd {

class PatternGenerator final : public Generator {
  public:
    const ParamsSchemaPtr& schema() const override;
    QByteArray generate(const GenContext& context) const override;
};

// The scattered memphis pattern's cell (cx, cy) for a seed: its 31-bit FNV-1a hash of the low
// 16 bits of the column, the row and the seed, and its shape: -1 empty, 0 dot, 1 ring,
// 2 triangle, 3 cross.
uint32_t memphisHash(int64_t column, int64_t row, int64_t seed);
int memphisShape(uint32_t hash);

}  // namespace vd
