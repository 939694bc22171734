// Text wrap at start-up: the document holder and the flatten wrap pages through the contour cache.
#pragma once

namespace vd {

void installTextWrap();

}  // namespace vd
