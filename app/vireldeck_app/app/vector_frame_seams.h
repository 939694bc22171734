// Fills the compositor's frame members with the vector kinds' mask alpha and border outline.
#pragma once

namespace vd {

void installVectorFrameSeams();

}  // namespace vd
