/*
 * Holds one immutable copy of a JSON value, which copies of the wrapper share.
 */
#include "services/catalog/stored_json.h"

#include <nlohmann/json.hpp>

namespace vd {

StoredJson::StoredJson(const Json& value) : _value(std::make_shared<const Json>(value)) {}

bool StoredJson::operator==(const StoredJson& other) const {
    // Equal pointers settle the question without a walk through the JSON.
    return _value == other._value || *_value == *other._value;
}

}  // namespace vd
