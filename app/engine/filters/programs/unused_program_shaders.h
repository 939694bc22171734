// The wrappers of the programs that are loaded at start-up with the others but that no
// operation draws with: soft proof and tone brush. Soft proof tells its listeners when its
// program arrives.
#pragma once

#include "framework/notify/change_notifier.h"
#include "engine/image/shaders/fragment_shader_wrapper.h"

namespace vd {

class SoftProofShader : public FragmentShaderWrapper, public ChangeNotifier {
  public:
    static SoftProofShader& instance();
    // As the base's, telling the listeners once the program has arrived.
    void preload();

  private:
    SoftProofShader();
};

class ToneBrushShader : public FragmentShaderWrapper {
  public:
    static ToneBrushShader& instance();

  private:
    ToneBrushShader();
};

}  // namespace vd
