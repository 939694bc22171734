/*
 * Filters a tool's arguments against its schema: a member goes when the schema does not require it
 * and its value is blank. Arguments that are not an object, or that hold nothing to drop, are
 * returned as they came.
 */
#include "services/mcp/protocol/blank_optional_args.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <set>
#include <string>

namespace vd {

namespace {

// Unlike std::isspace, this fixed list ignores the locale and is well defined for negative chars,
// such as UTF-8 bytes.
bool isSpace(char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f' || c == '\v';
}

// A schema without a usable "required" array gives an empty set, which makes every argument
// optional.
std::set<std::string> requiredNames(const Json& schema) {
    std::set<std::string> names;
    if (!schema.is_object()) return names;
    const auto required = schema.find("required");
    if (required == schema.end() || !required->is_array()) return names;
    for (const auto& name : *required)
        if (name.is_string()) names.insert(name.get<std::string>());
    return names;
}

}  // namespace

bool isBlankArgument(const Json& value) {
    if (value.is_null()) return true;
    if (value.is_string()) {
        const auto& text = value.get_ref<const std::string&>();
        return std::all_of(text.begin(), text.end(), isSpace);
    }
    if (value.is_object()) return value.empty();
    // [0, 0] is blank and [0, 1] is not; a bare 0 or false falls through to the end and is kept.
    if (value.is_array())
        return std::all_of(value.begin(), value.end(),
                           [](const Json& element) { return element.is_number() && element.get<double>() == 0.0; });
    return false;
}

Json withoutBlankOptionalArgs(const Json& schema, Json arguments) {
    if (!arguments.is_object()) return arguments;
    const std::set<std::string> required = requiredNames(schema);
    const auto dropped = [&](const std::string& key, const Json& value) {
        return !required.count(key) && isBlankArgument(value);
    };
    bool any = false;
    // This pass only looks and stops at the first hit, so the object is rebuilt only when
    // something must go.
    for (auto it = arguments.begin(); it != arguments.end() && !any; ++it) any = dropped(it.key(), it.value());
    if (!any) return arguments;
    Json out = Json::object();
    for (auto it = arguments.begin(); it != arguments.end(); ++it)
        if (!dropped(it.key(), it.value())) out[it.key()] = std::move(it.value());
    return out;
}

}  // namespace vd
