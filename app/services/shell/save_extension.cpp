#include "services/shell/save_extension.h"

#include <QString>

#include <algorithm>

namespace vd {

std::string ensureSaveExtension(const std::string& path, const std::vector<std::string>& allowedExtensions) {
    if (allowedExtensions.empty()) return path;
    const QString full = QString::fromStdString(path);
    const qsizetype slash = std::max(full.lastIndexOf('/'), full.lastIndexOf('\\'));
    const QString name = full.mid(slash + 1);
    const qsizetype dot = name.lastIndexOf('.');
    // A name whose only dot is its first character has no extension.
    const QString extension = dot > 0 ? name.mid(dot).toLower() : QString();
    if (!extension.isEmpty()) {
        for (const auto& allowed : allowedExtensions) {
            QString normalised = QString::fromStdString(allowed).toLower();
            if (normalised.startsWith('.')) normalised.remove(0, 1);
            if ("." + normalised == extension) return path;
        }
    }
    std::string first = allowedExtensions.front();
    if (!first.empty() && first.front() == '.') first.erase(0, 1);
    return path + "." + first;
}

}  // namespace vd
