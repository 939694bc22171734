// vd::Task<T>: an eagerly started coroutine on the Qt event loop, like QCoro::Task, that
// also carries the AsyncContext it was started in. Around each of its own co_awaits it
// hands the thread back the context of whoever resumed it and takes its own back on resume,
// so scoped values reach its continuations without leaking into unrelated event-loop code.
// Coroutines it awaits keep the context across their suspensions only if they are vd::Tasks.
// An exception that nobody will see (the Task was dropped, or never awaited) goes to the
// ErrorSink as one report.
#pragma once

#include "framework/async/async_context.h"
#include "framework/logging/error_sink.h"

#include <QCoro/QCoroTask>

#include <atomic>
#include <coroutine>
#include <exception>
#include <optional>
#include <type_traits>
#include <utility>

namespace vd {

template <typename T = void>
class Task;

namespace detail {

// The awaiter behind anything a coroutine may co_await, QCoro's awaitable Qt types included.
template <typename A>
decltype(auto) awaiterOf(A&& awaitable) {
    using Plain = std::remove_cvref_t<A>;
    if constexpr (requires { std::forward<A>(awaitable).operator co_await(); })
        return std::forward<A>(awaitable).operator co_await();
    else if constexpr (requires { operator co_await(std::forward<A>(awaitable)); })
        return operator co_await(std::forward<A>(awaitable));
    else if constexpr (requires { typename QCoro::detail::awaiter_type<Plain>::type; })
        return typename QCoro::detail::awaiter_type<Plain>::type{awaitable};
    else
        return std::forward<A>(awaitable);
}

// Lvalue awaiters are used in place; temporaries are moved into the wrapper.
template <typename A>
using StoredAwaiter = std::conditional_t<std::is_lvalue_reference_v<A>, A, std::remove_cvref_t<A>>;

class TaskPromiseBase {
  public:
    TaskPromiseBase() : _context(AsyncContext::current()), _outer(_context) {}

    std::suspend_never initial_suspend() const noexcept { return {}; }

    // Leaving: remember the context the body ran with, give the thread back the resumer's.
    void leave() {
        _context = AsyncContext::current();
        AsyncContext::setCurrent(_outer);
    }
    // Entering again: remember whose context the resumer had, take ours back.
    void enter() {
        _outer = AsyncContext::current();
        AsyncContext::setCurrent(_context);
    }
    void restoreOuter() { AsyncContext::setCurrent(_outer); }

    void setContinuation(std::coroutine_handle<> continuation) { _continuation = continuation; }
    std::coroutine_handle<> continuation() const { return _continuation; }

    // The frame is freed by whichever of the Task and the finished coroutine lets go last.
    bool release() noexcept { return _released.exchange(true, std::memory_order_acq_rel); }

    void unhandled_exception() { _error = std::current_exception(); }

    // Called by the last one to let go of a finished coroutine: an error nobody took is reported.
    void reportUnobservedError() noexcept {
        if (!_error || _observed) return;
        try {
            ErrorSink::report(ErrorOrigin::DetachedTask, "Task", "Uncaught error in a detached task", _error);
        } catch (...) {
        }
    }

  protected:
    void rethrowIfFailed() {
        _observed = true;
        if (_error) std::rethrow_exception(_error);
    }

  private:
    AsyncContext _context;
    AsyncContext _outer;
    std::coroutine_handle<> _continuation;
    std::atomic<bool> _released{false};
    std::exception_ptr _error;
    bool _observed = false;
};

template <typename Inner>
class ContextAwaiter {
  public:
    template <typename A>
    ContextAwaiter(A&& inner, TaskPromiseBase& promise) : _inner(std::forward<A>(inner)), _promise(promise) {}

    bool await_ready() { return _inner.await_ready(); }

    template <typename Promise>
    auto await_suspend(std::coroutine_handle<Promise> self) {
        _suspended = true;
        _promise.leave();
        try {
            return _inner.await_suspend(self);
        } catch (...) {
            _promise.enter();
            throw;
        }
    }

    decltype(auto) await_resume() {
        if (_suspended) _promise.enter();
        return _inner.await_resume();
    }

  private:
    Inner _inner;
    TaskPromiseBase& _promise;
    bool _suspended = false;
};

class FinalAwaiter {
  public:
    bool await_ready() const noexcept { return false; }

    template <typename Promise>
    std::coroutine_handle<> await_suspend(std::coroutine_handle<Promise> finished) noexcept {
        auto& promise = finished.promise();
        promise.restoreOuter();
        std::coroutine_handle<> next = promise.continuation();
        if (promise.release()) {
            promise.reportUnobservedError();
            finished.destroy();
        }
        return next ? next : std::noop_coroutine();
    }

    void await_resume() const noexcept {}
};

class TaskPromiseCommon : public TaskPromiseBase {
  public:
    FinalAwaiter final_suspend() const noexcept { return {}; }

    template <typename A>
    auto await_transform(A&& awaitable) {
        using Inner = StoredAwaiter<decltype(awaiterOf(std::forward<A>(awaitable)))>;
        return ContextAwaiter<Inner>(awaiterOf(std::forward<A>(awaitable)), *this);
    }
};

template <typename T>
class TaskPromise : public TaskPromiseCommon {
  public:
    Task<T> get_return_object() noexcept;

    template <typename U>
    void return_value(U&& value) {
        _value.emplace(std::forward<U>(value));
    }

    T takeResult() {
        rethrowIfFailed();
        return std::move(*_value);
    }

  private:
    std::optional<T> _value;
};

template <>
class TaskPromise<void> : public TaskPromiseCommon {
  public:
    Task<void> get_return_object() noexcept;

    void return_void() noexcept {}

    void takeResult() { rethrowIfFailed(); }
};

}  // namespace detail

template <typename T>
class [[nodiscard]] Task {
  public:
    using promise_type = detail::TaskPromise<T>;
    using Handle = std::coroutine_handle<promise_type>;

    Task() = default;
    explicit Task(Handle handle) : _handle(handle) {}
    Task(Task&& other) noexcept : _handle(std::exchange(other._handle, {})) {}
    Task& operator=(Task&& other) noexcept {
        if (this != &other) {
            drop();
            _handle = std::exchange(other._handle, {});
        }
        return *this;
    }
    Task(const Task&) = delete;
    Task& operator=(const Task&) = delete;
    // A Task dropped before its coroutine ends lets the coroutine run on to its end.
    ~Task() { drop(); }

    bool isReady() const { return !_handle || _handle.done(); }

    auto operator co_await() const noexcept {
        struct Awaiter {
            Handle handle;
            bool await_ready() const noexcept { return handle.done(); }
            void await_suspend(std::coroutine_handle<> awaiting) noexcept {
                handle.promise().setContinuation(awaiting);
            }
            T await_resume() { return handle.promise().takeResult(); }
        };
        return Awaiter{_handle};
    }

  private:
    void drop() {
        if (_handle && _handle.promise().release()) {
            _handle.promise().reportUnobservedError();
            _handle.destroy();
        }
        _handle = {};
    }

    Handle _handle;
};

namespace detail {

template <typename T>
Task<T> TaskPromise<T>::get_return_object() noexcept {
    return Task<T>(std::coroutine_handle<TaskPromise<T>>::from_promise(*this));
}

inline Task<void> TaskPromise<void>::get_return_object() noexcept {
    return Task<void>(std::coroutine_handle<TaskPromise<void>>::from_promise(*this));
}

}  // namespace detail

}  // namespace vd
