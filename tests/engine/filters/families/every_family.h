// Every filter family's runs bound, with the built-in programs they draw through, as the program
// installs them: for the suites that plan or draw filters of all families.
#pragma once

#include "engine/filters/families/filter_families.h"
#include "framework/canvas/fragment_program.h"
#include "framework/canvas/programs/builtin_fragment_programs.h"

namespace vd::test {

inline void bindEveryFamily() {
    registerBuiltInFragmentPrograms(FragmentProgramRegistry::shared());
    bindFilterFamilies();
}

}  // namespace vd::test
