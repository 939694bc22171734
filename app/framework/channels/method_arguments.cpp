#include "framework/channels/method_arguments.h"

#include "framework/values/exact_number.h"

namespace vd {

std::optional<double> asDouble(const EncodableValue& value) {
    if (const auto* number = value.getIf<double>()) return *number;
    if (const auto* whole = value.getIf<int64_t>()) return exactDouble(*whole);
    return std::nullopt;
}

std::optional<int64_t> asInt(const EncodableValue& value) {
    if (const auto* whole = value.getIf<int64_t>()) return *whole;
    if (const auto* number = value.getIf<double>()) return exactInt64(*number);
    return std::nullopt;
}

std::optional<bool> asBool(const EncodableValue& value) {
    if (const auto* flag = value.getIf<bool>()) return *flag;
    const std::optional<int64_t> whole = asInt(value);
    if (whole == 0 || whole == 1) return *whole == 1;
    return std::nullopt;
}

const std::string* asString(const EncodableValue& value) {
    return value.getIf<std::string>();
}
const EncodableBytes* asBytes(const EncodableValue& value) {
    return value.getIf<EncodableBytes>();
}
const EncodableList* asList(const EncodableValue& value) {
    return value.getIf<EncodableList>();
}
const EncodableMap* asMap(const EncodableValue& value) {
    return value.getIf<EncodableMap>();
}

const EncodableValue* MethodArguments::find(std::string_view key) const {
    return _map ? _map->find(EncodableValue(std::string(key))) : nullptr;
}

std::optional<double> MethodArguments::getDouble(std::string_view key) const {
    const EncodableValue* value = find(key);
    return value ? asDouble(*value) : std::nullopt;
}

std::optional<int64_t> MethodArguments::getInt(std::string_view key) const {
    const EncodableValue* value = find(key);
    return value ? asInt(*value) : std::nullopt;
}

std::optional<bool> MethodArguments::getBool(std::string_view key) const {
    const EncodableValue* value = find(key);
    return value ? asBool(*value) : std::nullopt;
}

const std::string* MethodArguments::getString(std::string_view key) const {
    const EncodableValue* value = find(key);
    return value ? asString(*value) : nullptr;
}

const EncodableBytes* MethodArguments::getBytes(std::string_view key) const {
    const EncodableValue* value = find(key);
    return value ? asBytes(*value) : nullptr;
}

const EncodableList* MethodArguments::getList(std::string_view key) const {
    const EncodableValue* value = find(key);
    return value ? asList(*value) : nullptr;
}

}  // namespace vd
