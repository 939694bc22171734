/*
 * Looks up typed members of a JSON object. The readers all start with present, which folds a
 * missing key, a null and a non-object parent into one null pointer; they then return their
 * default or check the type. A mismatch ends in fail, which throws with the key in its message,
 * except in textOrNone, which returns none.
 */
#include "services/studio/studio_json_read.h"

#include <nlohmann/json.hpp>

namespace vd::studio_json {
namespace {

// Being noreturn lets readArgb end in a call to it without a return value.
[[noreturn]] void fail(std::string_view key, std::string_view expected) {
    std::string message = "AppIcon section: \"";
    message.append(key);
    message.append("\" is not ");
    message.append(expected);
    throw StudioTypeError(message);
}

}  // namespace

const Json* present(const Json& object, std::string_view key) {
    if (!object.is_object()) return nullptr;
    auto found = object.find(key);
    if (found == object.end() || found->is_null()) return nullptr;
    // Points into `object`, so it is valid only while that object lives and is not changed;
    // readObject and readList hand out the same pointer.
    return &*found;
}

bool readBool(const Json& object, std::string_view key, bool fallback) {
    const Json* value = present(object, key);
    if (value == nullptr) return fallback;
    if (!value->is_boolean()) fail(key, "a boolean");
    return value->get<bool>();
}

std::string readString(const Json& object, std::string_view key, std::string fallback) {
    const Json* value = present(object, key);
    if (value == nullptr) return fallback;
    if (!value->is_string()) fail(key, "text");
    return value->get<std::string>();
}

std::optional<std::string> readOptionalString(const Json& object, std::string_view key) {
    const Json* value = present(object, key);
    if (value == nullptr) return std::nullopt;
    if (!value->is_string()) fail(key, "text");
    return value->get<std::string>();
}

uint32_t readArgb(const Json& object, std::string_view key, uint32_t fallback) {
    const Json* value = present(object, key);
    if (value == nullptr) return fallback;
    // The parser marks non-negative integers as unsigned, so -1 and 255.0 go on to fail.
    if (value->is_number_unsigned()) {
        // Read at 64 bits so that the range test sees the real value; cut to 32 bits first,
        // 4294967296 would pass as 0.
        const auto number = value->get<uint64_t>();
        if (number <= 0xFFFFFFFFull) return static_cast<uint32_t>(number);
    }
    fail(key, "a 32-bit colour");
}

std::optional<std::string> textOrNone(const Json& object, std::string_view key) {
    const Json* value = present(object, key);
    if (value == nullptr || !value->is_string()) return std::nullopt;
    return value->get<std::string>();
}

// Null means the member is missing, not that it is wrong, so callers have to test the pointer
// before use.
const Json* readObject(const Json& object, std::string_view key) {
    const Json* value = present(object, key);
    if (value != nullptr && !value->is_object()) fail(key, "an object");
    return value;
}

const Json* readList(const Json& object, std::string_view key) {
    const Json* value = present(object, key);
    if (value != nullptr && !value->is_array()) fail(key, "a list");
    return value;
}

}  // namespace vd::studio_json
