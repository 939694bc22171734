// Applies a smart object's filter stack to its content raster: enabled entries in order, each on
// the previous result, the picture growing by each filter's margin. A failing entry is logged,
// recorded and skipped; it never stops the stack. A cancelled run stops: between entries, and
// inside an entry between the bands its filter tests the context at. The only caller of a
// filter's run, each held to its budget (runFilterWithinBudget); its pixel work runs off the
// calling thread, and what a step's pixel work freed is given back before the next step.
#pragma once

#include "engine/filters/engine/budgeted_filter_run.h"
#include "engine/filters/model/filter_run_context.h"
#include "engine/smart_object/smart_filter_outsets.h"
#include "framework/async/task.h"
#include "layers/smart_object/smart_filter_entry.h"

#include <QSizeF>

#include <set>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

namespace vd {

// An entry that cannot be applied for a reason of this program's own state; its text form reads
// "Bad state: " followed by the message.
class SmartFilterStateError : public std::logic_error {
  public:
    using std::logic_error::logic_error;
    std::string toString() const { return std::string("Bad state: ") + what(); }
};

struct SmartFilterRunResult {
    SmartRaster image;
    // Entry id and message, in the order the failures happened.
    std::vector<std::pair<std::string, std::string>> failures;
    // Entry id and how its filter ran coarser than its picture, in the stack's order.
    std::vector<std::pair<std::string, FilterReduction>> reductions;

    std::set<std::string> failedIds() const;
};

// The stack run over content (read, never changed); scope names the run's adjustment tables.
// An empty or all-disabled stack gives a distinct copy of the content with its padding. Throws
// FilterCancelledSignal once the context is cancelled.
Task<SmartFilterRunResult> runSmartFilters(SmartRaster content, QSizeF sourceSize, std::string scope,
                                           std::vector<SmartFilterEntry> entries,
                                           FilterRunContext context = FilterRunContext::never());

// The picture after one entry; throws when the entry cannot be applied.
Task<SmartRaster> applySmartFilterEntry(SmartRaster image, QSizeF sourceSize, SmartFilterEntry entry, std::string scope,
                                        FilterRunContext context = FilterRunContext::never());

// The text a failure is recorded with: a refusal's message, a state error's "Bad state: " form,
// else the error's text.
std::string smartFilterFailureMessage(std::exception_ptr error);

}  // namespace vd
