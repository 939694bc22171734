#include "services/polyhaven/stores/stored_text_file.h"

#include <fstream>
#include <iterator>
#include <stdexcept>

namespace vd {

std::string readStoredTextFile(const std::filesystem::path& file, std::uintmax_t maxBytes) {
    std::error_code error;
    if (!std::filesystem::is_regular_file(file, error)) throw std::runtime_error("not a regular file");
    const std::uintmax_t size = std::filesystem::file_size(file, error);
    if (error) throw std::runtime_error(error.message());
    if (size > maxBytes) throw std::runtime_error("file is larger than " + std::to_string(maxBytes) + " bytes");
    std::ifstream stream(file, std::ios::binary);
    if (!stream) throw std::runtime_error("cannot open the file");
    std::string text((std::istreambuf_iterator<char>(stream)), std::istreambuf_iterator<char>());
    if (stream.bad()) throw std::runtime_error("cannot read the file");
    return text;
}

}  // namespace vd
