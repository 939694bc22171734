#include "services/polyhaven/stores/stored_text_file.h"

#include "framework/io/outside_file.h"

#include <stdexcept>
#include <variant>

namespace vd {

std::string readStoredTextFile(const std::filesystem::path& file, std::uintmax_t maxBytes) {
    // Opened without waiting on whatever stands there, and judged before any byte is read.
    OutsideFileOpen opened = openOutsideFile(std::filesystem::absolute(file), static_cast<std::int64_t>(maxBytes));
    if (const auto* refusal = std::get_if<OutsideFileRefusal>(&opened)) throw std::runtime_error(refusal->text);
    return std::get<OutsideFile>(opened).readAll();
}

}  // namespace vd
