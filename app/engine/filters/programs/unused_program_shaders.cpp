/*
 * Soft proof and tone brush share one wrapper instance per program, and soft proof also announces
 * its program's arrival.
 */
#include "engine/filters/programs/unused_program_shaders.h"

#include "framework/canvas/programs/builtin_fragment_programs.h"

namespace vd {

SoftProofShader::SoftProofShader() : FragmentShaderWrapper(kSoftProofProgram) {}

SoftProofShader& SoftProofShader::instance() {
    static SoftProofShader shader;
    return shader;
}

void SoftProofShader::preload() {
    // Read before the base loads, so a repeat call on a ready program notifies nobody.
    const bool wasReady = isReady();
    FragmentShaderWrapper::preload();
    if (!wasReady && isReady()) notifyListeners();
}

ToneBrushShader::ToneBrushShader() : FragmentShaderWrapper(kToneBrushProgram) {}

ToneBrushShader& ToneBrushShader::instance() {
    static ToneBrushShader shader;
    return shader;
}

}  // namespace vd
