/*
 * Entries sit in a vector in zip order, and a map from name to position lets a repeated name
 * replace data in place. Two free helpers recognise compressed pictures and derive a format number
 * from the page sizes.
 */
#include "engine/project_archive/project_archive.h"

namespace vd {

void ProjectArchive::add(std::string name, std::string bytes, ArchiveCompression compression) {
    if (const auto found = _indexByName.find(name); found != _indexByName.end()) {
        ArchiveEntry& entry = _entries[found->second];
        entry.bytes = std::move(bytes);
        entry.compression = compression;
        return;
    }
    // The map copies the name before the next line moves it away, and size() is still the new
    // entry's index here.
    _indexByName.emplace(name, _entries.size());
    _entries.push_back({std::move(name), std::move(bytes), compression});
}

bool ProjectArchive::contains(std::string_view name) const {
    return _indexByName.find(name) != _indexByName.end();
}

bool isCompressedPicture(std::string_view bytes) {
    using namespace std::string_view_literals;
    if (bytes.starts_with("\x89PNG\r\n\x1a\n"sv)) return true;
    if (bytes.starts_with("\xFF\xD8\xFF"sv)) return true;
    if (bytes.starts_with("GIF8"sv)) return true;
    return bytes.size() >= 12 && bytes.starts_with("RIFF"sv) && bytes.substr(8, 4) == "WEBP"sv;
}

int formatVersionFor(const std::optional<std::vector<ArchiveCanvasSize>>& pageSizes) {
    if (!pageSizes || pageSizes->size() <= 1) return 4;
    // Sizes A, A give 5; A, A, B give 6 at the third page.
    for (const ArchiveCanvasSize& size : *pageSizes)
        if (size != pageSizes->front()) return 6;
    return 5;
}

}  // namespace vd
