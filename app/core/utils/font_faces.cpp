/*
 * Joins weight and slant into a key without checking the weight.
 */
#include "core/utils/font_faces.h"

namespace vd {

std::string fontFaceKey(int weight, bool italic) {
    return std::to_string(weight) + (italic ? "i" : "");
}

}  // namespace vd
