#include "framework/canvas/programs/builtin_fragment_programs.h"

#include "framework/canvas/fragment_program.h"
#include "framework/canvas/programs/dissolve_program.h"
#include "framework/canvas/programs/extended_blend_program.h"

namespace vd {

void registerBuiltInFragmentPrograms(FragmentProgramRegistry& registry) {
    // Loaded wrappers hold the registered programs: a name already present keeps its program.
    if (!registry.find(kExtendedBlendProgram)) registry.add(extendedBlendProgram());
    if (!registry.find(kDissolveProgram)) registry.add(dissolveProgram());
}

}  // namespace vd
