// Family names match with letter case ignored: the key every font record is kept under.
#pragma once

#include <string>

namespace vd {

std::string fontFamilyKey(const std::string& family);

}  // namespace vd
