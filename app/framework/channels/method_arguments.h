// Reading channel arguments with the exact-conversion rule: a value of the other numeric kind
// counts only when it converts exactly (an int where a double is expected, a whole double
// where an int is, 0 or 1 where a bool is); anything else counts as absent.
#pragma once

#include "framework/channels/encodable_value.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace vd {

std::optional<double> asDouble(const EncodableValue& value);
std::optional<int64_t> asInt(const EncodableValue& value);
std::optional<bool> asBool(const EncodableValue& value);
// nullptr when the value is of another type.
const std::string* asString(const EncodableValue& value);
const EncodableBytes* asBytes(const EncodableValue& value);
const EncodableList* asList(const EncodableValue& value);
const EncodableMap* asMap(const EncodableValue& value);

// The map-shaped arguments of a call, looked up by text key. Arguments that are not a map
// (null included) read as a map where every key is absent. Refers to the arguments value.
class MethodArguments {
  public:
    explicit MethodArguments(const EncodableValue& arguments) : _map(asMap(arguments)) {}

    // nullptr when the key is absent.
    const EncodableValue* find(std::string_view key) const;

    std::optional<double> getDouble(std::string_view key) const;
    std::optional<int64_t> getInt(std::string_view key) const;
    std::optional<bool> getBool(std::string_view key) const;
    const std::string* getString(std::string_view key) const;
    const EncodableBytes* getBytes(std::string_view key) const;
    const EncodableList* getList(std::string_view key) const;

  private:
    const EncodableMap* _map;
};

}  // namespace vd
