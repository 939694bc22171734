// Guards against packaging this product's logic into another product's bundle.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace vd {

inline constexpr std::string_view kEditionName = "Vireldeck";

// None when the package's application name is this edition's; otherwise the message with
// which start-up stops.
std::optional<std::string> editionBundleMismatch(std::string_view applicationName);

}  // namespace vd
