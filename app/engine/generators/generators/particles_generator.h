// Many small bokeh discs, sparkles, confetti pieces or snow flakes on transparency.
#pragma once

#include "engine/generators/generator/generator.h"

namespace vd {

class ParticlesGenerator final : public Generator {
  public:
    const ParamsSchemaPtr& schema() const override;
    QByteArray generate(const GenContext& context) const override;
};

enum class ParticleStyle : uint8_t { bokeh, sparkles, confetti, snow };

// round(fewest + (most - fewest) x density) particles of the style, density clamped to [0, 1].
int particleCount(ParticleStyle style, double density);

}  // namespace vd
