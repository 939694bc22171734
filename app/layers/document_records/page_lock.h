// How far a page is locked against edits.
#pragma once

#include "framework/values/json.h"

#include <optional>
#include <string>

namespace vd {

// all: no edit at all; content: only image replacement.
enum class PageLock { none, all, content };

class PageLockCodec {
  public:
    // "all", "content", or none for PageLock::none (the key is then left out).
    static std::optional<std::string> token(PageLock lock);
};

// "all" and "content" exactly; anything else, a missing value included, is none.
PageLock pageLockFromToken(const Json& value);

}  // namespace vd
