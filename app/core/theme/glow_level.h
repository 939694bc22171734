// How strongly the accent light glows around a control.
#pragma once

namespace vd {

enum class GlowLevel { hover, selected, engaged };

}  // namespace vd
