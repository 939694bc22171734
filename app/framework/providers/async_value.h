// The state of an asynchronous provider: still loading, a value, or the error it ended in.
#pragma once

#include <concepts>
#include <exception>
#include <stdexcept>
#include <string>
#include <utility>
#include <variant>

namespace vd {

template <typename T>
class AsyncValue {
  public:
    AsyncValue() = default;

    static AsyncValue loading() { return AsyncValue(); }
    static AsyncValue data(T value) {
        AsyncValue result;
        result._state.template emplace<1>(std::move(value));
        return result;
    }
    // Keeps the exception (rethrown by value()) and its text.
    static AsyncValue error(std::exception_ptr exception) {
        AsyncValue result;
        result._state.template emplace<2>(Failure{exception, textOf(exception)});
        return result;
    }

    bool isLoading() const { return _state.index() == 0; }
    bool hasValue() const { return _state.index() == 1; }
    bool hasError() const { return _state.index() == 2; }

    // The value; the error's exception rethrown; std::logic_error while loading.
    const T& value() const {
        if (hasError()) std::rethrow_exception(std::get<2>(_state).exception);
        if (isLoading()) throw std::logic_error("AsyncValue is still loading");
        return std::get<1>(_state);
    }
    const T* valueOrNull() const { return hasValue() ? &std::get<1>(_state) : nullptr; }
    std::exception_ptr exception() const { return hasError() ? std::get<2>(_state).exception : nullptr; }
    // The exception's what(), empty unless hasError().
    std::string errorText() const { return hasError() ? std::get<2>(_state).text : std::string(); }

    // Errors compare by their text.
    bool operator==(const AsyncValue& other) const requires std::equality_comparable<T> {
        if (_state.index() != other._state.index()) return false;
        if (hasValue()) return std::get<1>(_state) == std::get<1>(other._state);
        return !hasError() || std::get<2>(_state).text == std::get<2>(other._state).text;
    }

  private:
    struct Failure {
        std::exception_ptr exception;
        std::string text;
    };

    static std::string textOf(std::exception_ptr exception) {
        try {
            if (exception) std::rethrow_exception(exception);
        } catch (const std::exception& error) {
            return error.what();
        } catch (...) {
        }
        return "unknown error";
    }

    std::variant<std::monostate, T, Failure> _state;
};

}  // namespace vd
