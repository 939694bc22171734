// Where a save's long file work runs: a thread of its own per job, as copying a large video may
// take seconds that the worker pool's bakes should not wait behind.
#pragma once

#include "framework/async/thread_hop.h"

namespace vd {

// Runs each job on a new thread named "vireldeck-save".
Executor onVireldeckSaveThread();

}  // namespace vd
