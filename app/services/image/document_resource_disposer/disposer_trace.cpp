#include "services/image/document_resource_disposer/disposer_places.h"
#include "services/image/document_resource_disposer/document_resource_disposer.h"

namespace vd {
namespace {

DisposerTrace& trace() {
    static DisposerTrace installed;
    return installed;
}

}  // namespace

void passPlace(std::string_view call, bool skipped) {
    if (const DisposerTrace& observer = trace()) observer(call, skipped);
}

void setDisposerTraceForTesting(DisposerTrace observer) {
    trace() = std::move(observer);
    disposerTraceSet = bool(trace());
}

}  // namespace vd
