// What the caller of a channel method gets back: a result, an error, or not implemented
// (which is also what a call to a channel nobody handles gets).
#pragma once

#include "framework/channels/encodable_value.h"

#include <optional>
#include <string>

namespace vd {

struct MethodResponse {
    enum class Kind { Success, Error, NotImplemented };

    Kind kind = Kind::NotImplemented;
    EncodableValue result;
    std::string errorCode;
    std::optional<std::string> errorMessage;
    EncodableValue errorDetails;

    static MethodResponse success(EncodableValue result) {
        return {Kind::Success, std::move(result), {}, std::nullopt, {}};
    }
    static MethodResponse error(std::string code, std::optional<std::string> message, EncodableValue details = {}) {
        return {Kind::Error, {}, std::move(code), std::move(message), std::move(details)};
    }
    static MethodResponse notImplemented() { return {}; }

    bool isNotImplemented() const { return kind == Kind::NotImplemented; }

    bool operator==(const MethodResponse&) const = default;
};

}  // namespace vd
