// Lets a painter drop the image brush it last painted with, so the image can be freed.
#pragma once

class QPainter;

namespace vd {

// Paints a one-pixel square far outside any visible area with a plain brush; called right
// after painting with an image brush so that the painter no longer holds the image.
void forgetImageShader(QPainter& painter);

}  // namespace vd
