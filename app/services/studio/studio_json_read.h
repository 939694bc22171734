// Strict readers of the AppIcon section: a missing or null member takes its default, a member
// of the wrong JSON type fails with StudioTypeError.
#pragma once

#include "framework/values/json.h"

#include <cstdint>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>

namespace vd {

class StudioTypeError : public std::invalid_argument {
  public:
    using std::invalid_argument::invalid_argument;
};

namespace studio_json {

// The member, or nullptr when it is absent or null (or `object` is no object).
const Json* present(const Json& object, std::string_view key);

bool readBool(const Json& object, std::string_view key, bool fallback);
std::string readString(const Json& object, std::string_view key, std::string fallback);
std::optional<std::string> readOptionalString(const Json& object, std::string_view key);
// An integer from 0 to 0xFFFFFFFF.
uint32_t readArgb(const Json& object, std::string_view key, uint32_t fallback);
// The member when it is text, else none; never fails (names read leniently).
std::optional<std::string> textOrNone(const Json& object, std::string_view key);
// Fails unless the member is an object.
const Json* readObject(const Json& object, std::string_view key);
// Fails unless the member is a list.
const Json* readList(const Json& object, std::string_view key);

}  // namespace studio_json
}  // namespace vd
