// Opening a file named by outside input (a project, a media slot, an agent) without letting the
// name decide more than it should: a FIFO or a device never blocks the opener, the kernel's own
// files (/proc, /sys, /dev) are never read, and the size is known and bounded before any byte is.
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <variant>

namespace vd {

// notAllowed is for the callers' own rules about which files they may read.
enum class OutsideFileProblem { missing, notRegular, systemFile, tooLarge, unreadable, notAllowed };

struct OutsideFileRefusal {
    OutsideFileProblem problem;
    // "no file at …", "not a regular file: …", and so on, naming the path.
    std::string text;
};

// An open regular file; the descriptor closes with the object.
class OutsideFile {
  public:
    OutsideFile(int fd, std::int64_t size, std::filesystem::path resolved);
    OutsideFile(OutsideFile&& other) noexcept;
    OutsideFile& operator=(OutsideFile&& other) noexcept;
    OutsideFile(const OutsideFile&) = delete;
    OutsideFile& operator=(const OutsideFile&) = delete;
    ~OutsideFile();

    int fd() const { return _fd; }
    // The size when it was opened.
    std::int64_t size() const { return _size; }
    // The path with every link resolved.
    const std::filesystem::path& resolved() const { return _resolved; }

    // All size() bytes from the start. Throws std::system_error on a read error and
    // std::runtime_error when the file changed its length meanwhile.
    std::string readAll() const;

  private:
    int _fd = -1;
    std::int64_t _size = 0;
    std::filesystem::path _resolved;
};

using OutsideFileOpen = std::variant<OutsideFile, OutsideFileRefusal>;

// Links are followed; the file they end at is what is judged. maxBytes bounds the size.
OutsideFileOpen openOutsideFile(const std::filesystem::path& path, std::int64_t maxBytes);

// A file the program keeps under a name of its own (a copy it made, a download it checked): it
// makes no links, so a link at the name is not followed, and a file with a second name (a hard
// link to someone's file) is not its own either. Either, and anything but a regular file, is
// refused as notRegular before it is opened; links in the folders above are followed. The rest is
// judged as openOutsideFile does.
OutsideFileOpen openKeptFile(const std::filesystem::path& path, std::int64_t maxBytes);

// True for a path inside /proc, /sys or /dev once its links are resolved.
bool isSystemPath(const std::filesystem::path& resolved);

}  // namespace vd
