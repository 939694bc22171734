// Drops the optional arguments an agent sent empty, so that "" or [] reads as "not given".
#pragma once

#include "framework/values/json.h"

namespace vd {

// A value is blank when it is null, a string of white space only, an empty object, or a list whose
// elements are all numbers equal to zero (an empty list too). Members named in the schema's
// "required" list are always kept; undeclared members count as optional. The members kept are
// moved, never copied: arguments may hold megabytes.
Json withoutBlankOptionalArgs(const Json& schema, Json arguments);

bool isBlankArgument(const Json& value);

}  // namespace vd
