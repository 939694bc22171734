// One call on a method channel: the method's name and its one arguments value.
#pragma once

#include "framework/channels/encodable_value.h"

#include <string>

namespace vd {

struct MethodCall {
    std::string method;
    EncodableValue arguments;

    bool operator==(const MethodCall&) const = default;
};

}  // namespace vd
