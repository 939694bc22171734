/*
 * Maps page locks to their stored words and back, with the unlocked state standing for no word at
 * all.
 */
#include "layers/document_records/page_lock.h"

#include <nlohmann/json.hpp>

namespace vd {

std::optional<std::string> PageLockCodec::token(PageLock lock) {
    switch (lock) {
        case PageLock::all:
            return "all";
        case PageLock::content:
            return "content";
        case PageLock::none:
            break;
    }
    return std::nullopt;
}

PageLock pageLockFromToken(const Json& value) {
    if (!value.is_string()) return PageLock::none;
    // get_ref avoids copying the text, but throws unless the value is a string, hence the check
    // above.
    const auto& text = value.get_ref<const std::string&>();
    if (text == "all") return PageLock::all;
    if (text == "content") return PageLock::content;
    return PageLock::none;
}

}  // namespace vd
