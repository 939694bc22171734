// Values that follow a chain of asynchronous work on the UI thread (a coroutine-local
// context): a Task started inside an AsyncScope keeps the scope's values after each of its
// own co_awaits, while other code the event loop runs in between sees the defaults.
#pragma once

#include <any>
#include <memory>
#include <utility>
#include <vector>

namespace vd {

// An immutable snapshot of the slot values set on a thread; cheap to copy.
class AsyncContext {
  public:
    static AsyncContext current();
    static void setCurrent(AsyncContext context);

    // The value stored under key, or nullptr when none is set.
    const std::any* find(const void* key) const;
    AsyncContext with(const void* key, std::any value) const;

    bool operator==(const AsyncContext& other) const { return _entries == other._entries; }

  private:
    using Entries = std::vector<std::pair<const void*, std::any>>;
    std::shared_ptr<const Entries> _entries;
};

// A typed slot, identified by its address: declare one as a long-lived object.
template <typename T>
class AsyncSlot {
  public:
    explicit AsyncSlot(T defaultValue) : _default(std::move(defaultValue)) {}
    AsyncSlot(const AsyncSlot&) = delete;
    AsyncSlot& operator=(const AsyncSlot&) = delete;

    // The value in effect on this thread now.
    T get() const {
        const std::any* stored = AsyncContext::current().find(this);
        return stored ? std::any_cast<T>(*stored) : _default;
    }

  private:
    T _default;
};

// Sets one slot on this thread for the scope's lifetime; tasks started inside keep it.
template <typename T>
class AsyncScope {
  public:
    AsyncScope(const AsyncSlot<T>& slot, T value) : _previous(AsyncContext::current()) {
        AsyncContext::setCurrent(_previous.with(&slot, std::any(std::move(value))));
    }
    ~AsyncScope() { AsyncContext::setCurrent(std::move(_previous)); }
    AsyncScope(const AsyncScope&) = delete;
    AsyncScope& operator=(const AsyncScope&) = delete;

  private:
    AsyncContext _previous;
};

}  // namespace vd
