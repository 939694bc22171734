// The pixel programs the application ships, registered under their asset names. Each is the C++
// stand-in of one fragment shader; the wrappers that set their uniforms live with their callers.
#pragma once

namespace vd {

class FragmentProgramRegistry;

inline constexpr const char* kExtendedBlendProgram = "shaders/extended_blend.frag";
inline constexpr const char* kDissolveProgram = "shaders/dissolve.frag";

// Adds every shipped program to registry that it does not hold yet.
void registerBuiltInFragmentPrograms(FragmentProgramRegistry& registry);

}  // namespace vd
