#include "core/utils/project_file.h"

#include <algorithm>
#include <cctype>

namespace vd {

bool ProjectFile::matches(std::string_view path) {
    if (path.size() < extension.size()) return false;
    const std::string_view tail = path.substr(path.size() - extension.size());
    return std::equal(tail.begin(), tail.end(), extension.begin(),
                      [](char a, char b) { return std::tolower(static_cast<unsigned char>(a)) == b; });
}

std::string ProjectFile::stripExtension(std::string_view name) {
    return std::string(matches(name) ? name.substr(0, name.size() - extension.size()) : name);
}

std::string ProjectFile::basename(std::string_view path) {
    const std::size_t slash = path.rfind('/');
    return std::string(slash == std::string_view::npos ? path : path.substr(slash + 1));
}

std::string ProjectFile::displayName(std::string_view path) {
    return stripExtension(basename(path));
}

}  // namespace vd
