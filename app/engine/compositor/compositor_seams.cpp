/*
 * Keeps one process-wide set of seams; install() replaces it whole, so owners must start from a
 * copy of current().
 */
#include "engine/compositor/compositor_seams.h"

namespace vd {
namespace {

CompositorSeams& installedSeams() {
    static CompositorSeams seams;
    return seams;
}

}  // namespace

const CompositorSeams& CompositorSeams::current() {
    return installedSeams();
}

void CompositorSeams::install(CompositorSeams seams) {
    installedSeams() = std::move(seams);
}

}  // namespace vd
