// The measuring unit of the editing preferences, and the guard for a document's DPI.
#pragma once

#include "framework/values/json.h"

#include <optional>
#include <string>
#include <string_view>

namespace vd {

enum class DocumentUnit { px, inch, cm, mm, pt };

std::string_view documentUnitName(DocumentUnit unit);
std::optional<DocumentUnit> documentUnitFromName(std::string_view name);
// "DocumentUnit.px"
std::string toString(DocumentUnit unit);

inline constexpr double kDefaultDocumentDpi = 96.0;

// A finite number from 1 to 10000 (inclusive) as it is; anything else 96.
double sanitizeDocumentDpi(const Json& value);

}  // namespace vd
