/*
 * Keeps one process-wide set of renderers in a function-local static, which install replaces whole
 * and current hands out by reference.
 */
#include "engine/compositor/deformation_renderers.h"

namespace vd {
namespace {

DeformationRenderers& installed() {
    static DeformationRenderers renderers;
    return renderers;
}

}  // namespace

const DeformationRenderers& DeformationRenderers::current() { return installed(); }

void DeformationRenderers::install(DeformationRenderers renderers) { installed() = std::move(renderers); }

}  // namespace vd
