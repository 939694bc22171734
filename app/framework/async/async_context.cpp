#include "framework/async/async_context.h"

#include <algorithm>

namespace vd {

namespace {

thread_local AsyncContext t_current;

}  // namespace

AsyncContext AsyncContext::current() {
    return t_current;
}

void AsyncContext::setCurrent(AsyncContext context) {
    t_current = std::move(context);
}

const std::any* AsyncContext::find(const void* key) const {
    if (!_entries) return nullptr;
    auto found =
        std::find_if(_entries->begin(), _entries->end(), [key](const auto& entry) { return entry.first == key; });
    return found == _entries->end() ? nullptr : &found->second;
}

AsyncContext AsyncContext::with(const void* key, std::any value) const {
    auto entries = _entries ? std::make_shared<Entries>(*_entries) : std::make_shared<Entries>();
    std::erase_if(*entries, [key](const auto& entry) { return entry.first == key; });
    entries->emplace_back(key, std::move(value));
    AsyncContext result;
    result._entries = std::move(entries);
    return result;
}

}  // namespace vd
