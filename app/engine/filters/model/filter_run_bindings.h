// The seam between a filter's declaration and its algorithm. Declarations are built before
// any algorithm is known; each one runs through whatever is bound under its id when it runs,
// so the families bind their run functions once at start-up.
#pragma once

#include "engine/filters/model/filter_spec.h"

#include <string>
#include <string_view>

namespace vd {

class FilterRunBindings {
  public:
    // Binds (or re-binds) the algorithm of a filter id.
    static void bind(std::string id, FilterRun run);
    static void unbind(std::string_view id);
    // The run bound under id, or an empty function.
    static FilterRun find(std::string_view id);
    // A run that calls what is bound under id at the time of the call; with nothing bound it
    // throws std::logic_error, which the smart-filter runner logs and skips like any failure.
    static FilterRun forward(std::string id);
};

}  // namespace vd
