// The name of a per-language copy of a cached file.
#pragma once

#include <string>
#include <string_view>

namespace vd {

// "en" keeps the name; otherwise ".<code>" goes before the last dot, or at the end when the
// name has no dot or only a leading one ("tree-ab12.json" -> "tree-ab12.vi.json",
// ".cache" -> ".cache.vi").
std::string languageScopedFileName(std::string_view fileName, std::string_view languageCode);

}  // namespace vd
