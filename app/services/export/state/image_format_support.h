// Asks the host once at start-up which image types its encoder writes; the answer only warms
// the host's image writer and is not kept.
#pragma once

#include "framework/async/task.h"

#include <set>
#include <string>

namespace vd {

class BinaryMessenger;

class ImageFormatSupport {
  public:
    // The types the host lists; empty when the channel is missing, fails or answers nothing.
    static Task<std::set<std::string>> warmUp(BinaryMessenger& messenger);
};

}  // namespace vd
