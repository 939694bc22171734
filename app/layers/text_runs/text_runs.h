// Operations on lists of style runs. A well-formed list for a text of length L is sorted by
// start, without overlaps, inside [0, L], without empty runs or runs that set nothing.
#pragma once

#include "layers/text_runs/text_style_run.h"

#include <optional>
#include <vector>

namespace vd {

using TextStyleRuns = std::vector<TextStyleRun>;

// Clamps, drops, lets later runs of the input replace earlier ones where they overlap and merges
// touching runs of equal style.
TextStyleRuns normalizeRuns(const TextStyleRuns& runs, qsizetype textLength);
// The runs overlapping [start, end), clipped and shifted so that start becomes 0.
TextStyleRuns runsInRange(const TextStyleRuns& runs, qsizetype start, qsizetype end);
// The run with s <= offset < e in a sorted list, or none.
std::optional<TextStyleRun> runAt(const TextStyleRuns& runs, qsizetype offset);
// Every run without the given properties; runs left empty are dropped, equal neighbours joined.
TextStyleRuns clearRunProperties(const TextStyleRuns& runs, const TextRunProperties& properties);

// Runs read from the layer JSON's "runs" (not a list: none), normalised for the text length.
TextStyleRuns textRunsFromJson(const Json& value, qsizetype textLength);
Json textRunsToJson(const TextStyleRuns& runs);

}  // namespace vd
