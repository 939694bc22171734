// The files this program extracts into the media folder of opened projects, and their removal
// once no open project uses them. Each is told from anything else there (a user's file, a copy of
// one, a file an older build left) by a mark it carries of itself, never by its name alone, and
// is held under a shared lock while a project uses it: a sweep, of this run or of another, removes
// only marked files that nobody holds.
#pragma once

#include <cstdint>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

namespace vd {

// The media of one opened project in the folder, each file held for as long as this lives.
class VireldeckExtractedMedia {
  public:
    VireldeckExtractedMedia() = default;
    ~VireldeckExtractedMedia();
    VireldeckExtractedMedia(const VireldeckExtractedMedia&) = delete;
    VireldeckExtractedMedia& operator=(const VireldeckExtractedMedia&) = delete;

    // Token -> file.
    const std::map<std::string, std::filesystem::path>& files() const { return _files; }
    // Takes over held, a descriptor of file under a shared lock.
    void add(const std::string& token, std::filesystem::path file, int held);
    // Takes over what other holds, its file for a token replacing this one's (whose file stays held).
    void adopt(VireldeckExtractedMedia& other);

  private:
    std::map<std::string, std::filesystem::path> _files;
    std::vector<int> _held;
};

// A file at path to extract a medium into, open for writing, held and marked before a byte is in
// it; a file of that name is emptied, a link or anything but a regular file refused. Throws
// std::system_error naming the path.
int createExtractedMedium(const std::filesystem::path& path);
// The regular file at path of `size` bytes, open for reading and held; -1 when there is none such
// (or it went while it was taken).
int holdPresentMedium(const std::filesystem::path& path, std::int64_t size);
// Removes from folder, and from the digest folders in it, every file this program extracted that
// no open project holds, and each digest folder that leaves empty. Best effort; blocks, so call it
// on a worker.
void sweepExtractedMedia(const std::filesystem::path& folder);
// The bytes the file system holding folder has free for this user. Throws std::system_error.
std::int64_t freeBytesAt(const std::filesystem::path& folder);

}  // namespace vd
