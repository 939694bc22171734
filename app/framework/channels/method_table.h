// A channel handler built from a table of methods: names are matched exactly and
// case-sensitively, and any other name answers not implemented.
#pragma once

#include "framework/channels/method_channel.h"

#include <functional>
#include <string>
#include <unordered_map>

namespace vd {

using MethodFunction = std::function<void(const EncodableValue& arguments, const MethodResult& result)>;

MethodCallHandler methodTable(std::unordered_map<std::string, MethodFunction> methods);

}  // namespace vd
