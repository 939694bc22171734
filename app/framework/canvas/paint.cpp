/*
 * Builds the opacity-only paint by giving argbWithOpacity a zero base colour.
 */
#include "framework/canvas/paint.h"

#include "framework/values/argb.h"

namespace vd {

Paint Paint::withOpacity(double opacity) {
    return Paint::fill(argbWithOpacity(0, opacity));
}

}  // namespace vd
