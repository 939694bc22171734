/*
 * Puts the language code into a file name, ahead of the extension.
 */
#include "core/l10n/language_scoped_file_name.h"

namespace vd {

std::string languageScopedFileName(std::string_view fileName, std::string_view languageCode) {
    if (languageCode == "en") return std::string(fileName);
    const std::size_t dot = fileName.rfind('.');
    std::string scoped(fileName);
    const std::string suffix = "." + std::string(languageCode);
    // A leading dot marks a hidden name, not an extension, so the suffix goes at the end.
    if (dot == std::string_view::npos || dot == 0) return scoped + suffix;
    return scoped.insert(dot, suffix);
}

}  // namespace vd
