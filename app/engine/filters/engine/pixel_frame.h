// A rectangle of whole image pixels, right and bottom exclusive: where a filter writes.
#pragma once

namespace vd {

struct PixelFrame {
    int left = 0;
    int top = 0;
    int right = 0;
    int bottom = 0;
};

}  // namespace vd
