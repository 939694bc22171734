// The JSON type of every value's map form. Members keep the order they were written in, so
// writers emit them in the order the formats list them and a read-then-write keeps the input's.
#pragma once

#include <nlohmann/json_fwd.hpp>

namespace vd {

using Json = nlohmann::ordered_json;

}  // namespace vd
