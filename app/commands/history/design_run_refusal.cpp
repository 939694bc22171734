/*
 * Keeps one refusal source for the whole process in a function-local static; installing another
 * replaces it, and an empty one answers none.
 */
#include "commands/history/design_run_refusal.h"

namespace vd {

namespace {

DesignRunRefusalSource& installedSource() {
    static DesignRunRefusalSource source;
    return source;
}

}  // namespace

void setDesignRunRefusalSource(DesignRunRefusalSource source) {
    installedSource() = std::move(source);
}

std::optional<std::string> designRunRefusal() {
    const auto& source = installedSource();
    return source ? source() : std::nullopt;
}

}  // namespace vd
