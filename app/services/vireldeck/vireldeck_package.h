// The outer zip of a project file: "vireldeck.json" (the manifest), "project.tessaryn" (the
// editor project) and one "media/<token>" entry per distinct media file, all stored, in that
// order. Reading checks the container as far as it can without the editor project; media are
// written to disk only afterwards, once the project has loaded, straight from the zip.
#pragma once

#include "framework/values/json.h"

#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace vd {

class OutsideFile;
class ProjectArchiveReader;

struct VireldeckMediaEntry {
    std::string token;
    std::string fileName;  // the last segment of the first path that gave the token
    std::string bytes;
    // When set, the medium is this file's bytes, streamed into the zip as it is written; the write
    // fails when they no longer hash to the token.
    std::shared_ptr<const OutsideFile> file{};
};

// Throws std::runtime_error when the zip cannot be assembled.
std::string writeVireldeckPackage(const std::string& projectBytes, const std::vector<VireldeckMediaEntry>& media);
// The same zip written to fd (an empty file open for writing) as it is assembled, each medium
// streamed from its file; progress hears how far it has come, from 0 to 1, on this thread. A
// medium whose file changed since it was hashed fails the write, naming the file.
void writeVireldeckPackageTo(int fd, const std::string& projectBytes, const std::vector<VireldeckMediaEntry>& media,
                             const std::function<void(double fraction)>& progress = {});

// The largest project file this build opens: what the outer zip may hold in all, and room for
// its directory. Anything larger is refused by its size before a byte is read.
inline constexpr std::int64_t kMaxVireldeckFileBytes = 2147483648LL + 67108864LL;

// A project file opened as far as its container goes: the zip judged by the archive policy, the
// manifest read and the media names checked. The editor project and the media are read from it
// afterwards, the media streamed to files rather than held.
class VireldeckPackage {
  public:
    // Throw VireldeckFileException for every file that is not a readable project file of this or
    // an older version; read no medium and write nothing.
    explicit VireldeckPackage(std::string bytes);
    explicit VireldeckPackage(const OutsideFile& file);
    ~VireldeckPackage();
    VireldeckPackage(const VireldeckPackage&) = delete;
    VireldeckPackage& operator=(const VireldeckPackage&) = delete;

    // The editor project's bytes; throws VireldeckFileException (broken) when they cannot be read.
    std::string readProject();
    // The media tokens, in archive order.
    std::vector<std::string> mediaTokens() const;

    // The file names the manifest records for the media (token -> name), as they were when added.
    const std::map<std::string, std::string>& recordedNames() const { return _names; }

    // Streams each medium the folder lacks (or holds at another length) into a file beside its
    // final name, hashing it on the way, and renames it into place; answers token -> file. A
    // medium with a recorded name goes to "<digest>/<name>" (the token's 40 hex digits), so the
    // file keeps the name the screens show; one without, or whose name is not a safe file name,
    // to "<token>". A medium whose bytes do not hash to its token is left out and logged; one the
    // archive's checks refuse throws VireldeckFileException (broken). Folder and file errors
    // propagate.
    std::map<std::string, std::filesystem::path> extractMedia(const std::filesystem::path& mediaDirectory);

  private:
    void check();

    std::unique_ptr<ProjectArchiveReader> _reader;
    std::vector<std::string> _mediaNames;
    std::map<std::string, std::string> _names;
};

// The section with each "media:<token>" reference that was extracted replaced by its file.
Json resolveVireldeckMedia(const Json& appIconSection, const std::map<std::string, std::filesystem::path>& files);

}  // namespace vd
