// Naming rules of the editor project file (extension ".tessaryn").
#pragma once

#include <string>
#include <string_view>

namespace vd {

class ProjectFile {
  public:
    static constexpr std::string_view extension = ".tessaryn";

    // Whether the path ends with the extension, in any letter case.
    static bool matches(std::string_view path);
    // The name without the extension when it matches, else unchanged.
    static std::string stripExtension(std::string_view name);
    // The part after the last "/", or the whole text.
    static std::string basename(std::string_view path);
    // stripExtension of basename: what title bars show.
    static std::string displayName(std::string_view path);
};

}  // namespace vd
