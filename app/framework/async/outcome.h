// The result of a job run on another thread: a value or the exception it threw.
#pragma once

#include <exception>
#include <functional>
#include <utility>
#include <variant>

namespace vd {

template <typename T>
class Outcome {
  public:
    Outcome() = default;

    // Runs job, keeping what it returns or what it throws.
    static Outcome capture(const std::function<T()>& job) {
        Outcome outcome;
        try {
            outcome._state.template emplace<1>(job());
        } catch (...) {
            outcome._state.template emplace<2>(std::current_exception());
        }
        return outcome;
    }

    static Outcome of(T value) {
        Outcome outcome;
        outcome._state.template emplace<1>(std::move(value));
        return outcome;
    }
    static Outcome failed(std::exception_ptr error) {
        Outcome outcome;
        outcome._state.template emplace<2>(std::move(error));
        return outcome;
    }

    bool hasValue() const { return _state.index() == 1; }
    std::exception_ptr error() const { return _state.index() == 2 ? std::get<2>(_state) : std::exception_ptr{}; }
    // The value, or the job's exception rethrown.
    T take() {
        if (auto failure = error()) std::rethrow_exception(failure);
        return std::move(std::get<1>(_state));
    }

  private:
    std::variant<std::monostate, T, std::exception_ptr> _state;
};

template <>
class Outcome<void> {
  public:
    static Outcome capture(const std::function<void()>& job) {
        Outcome outcome;
        try {
            job();
            outcome._done = true;
        } catch (...) {
            outcome._error = std::current_exception();
        }
        return outcome;
    }

    static Outcome of() {
        Outcome outcome;
        outcome._done = true;
        return outcome;
    }
    static Outcome failed(std::exception_ptr error) {
        Outcome outcome;
        outcome._error = std::move(error);
        return outcome;
    }

    bool hasValue() const { return _done; }
    std::exception_ptr error() const { return _error; }
    void take() {
        if (_error) std::rethrow_exception(_error);
    }

  private:
    bool _done = false;
    std::exception_ptr _error;
};

}  // namespace vd
