// A program that draws its one sampler unchanged: the stand-in of the programs that are loaded
// with the others but that no operation draws with (soft proof, tone brush), so that their
// wrappers load and stay ready.
#pragma once

#include <string>

namespace vd {

struct FragmentProgram;

// uniformCount floats (unread) and one sampler, under assetName.
FragmentProgram copyProgram(std::string assetName, int uniformCount);

}  // namespace vd
