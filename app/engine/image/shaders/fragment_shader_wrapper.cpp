/*
 * Looks the program up once and remembers either the program or the failure.
 */
#include "engine/image/shaders/fragment_shader_wrapper.h"

#include "framework/canvas/fragment_program.h"

namespace vd {

void FragmentShaderWrapper::preload() {
    // After a failure this returns without throwing, so a quiet return doesn't prove that a
    // program is there; isReady tells.
    if (_program || _failed) return;
    const FragmentProgram* found = _forceFailure ? nullptr : FragmentProgramRegistry::shared().find(_assetName);
    if (!found) {
        _failed = true;
        throw FragmentProgramLoadError("Could not load the pixel program " + _assetName);
    }
    _program = found;
}

void FragmentShaderWrapper::ensureReady() noexcept {
    try {
        preload();
    } catch (const FragmentProgramLoadError&) {
        // The failed flag is set: callers draw their fallback.
    }
}

// Leaves a forced failure switched on.
void FragmentShaderWrapper::resetForTesting() {
    _program = nullptr;
    _failed = false;
}

}  // namespace vd
