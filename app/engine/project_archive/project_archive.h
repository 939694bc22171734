// An editor project archive under construction: entries in the order of the finished zip, a
// name added twice keeping its first place with the later bytes.
#pragma once

#include <cstddef>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace vd {

enum class ArchiveCompression {
    byContent,  // stored when the bytes are an already compressed picture, else deflated
    stored,
};

class OutsideFile;

struct ArchiveEntry {
    std::string name;
    std::string bytes;
    ArchiveCompression compression = ArchiveCompression::byContent;
    // When set, the entry's bytes are the file's first size() bytes, read while the zip is
    // written rather than held in memory (bytes is then unused); byContent deflates them.
    std::shared_ptr<const OutsideFile> file{};
    // With file: the SHA-1 (40 lower-case hex digits) those bytes had when they were taken. The
    // write checks what it reads against it and fails when the file changed meanwhile.
    std::string sha1{};
};

class ProjectArchive {
  public:
    void add(std::string name, std::string bytes, ArchiveCompression compression = ArchiveCompression::byContent);
    bool contains(std::string_view name) const;
    const std::vector<ArchiveEntry>& entries() const { return _entries; }
    std::vector<ArchiveEntry> takeEntries() { return std::move(_entries); }

  private:
    std::vector<ArchiveEntry> _entries;
    std::map<std::string, std::size_t, std::less<>> _indexByName;
};

// PNG, JPEG, GIF or WebP by their leading bytes; deflating these again gains nothing.
bool isCompressedPicture(std::string_view bytes);

// 4 for one page (or none); for several, 6 when any page's canvas size differs from the first's,
// else 5.
struct ArchiveCanvasSize {
    double width = 0.0;
    double height = 0.0;
    bool operator==(const ArchiveCanvasSize&) const = default;
};
int formatVersionFor(const std::optional<std::vector<ArchiveCanvasSize>>& pageSizes);

}  // namespace vd
