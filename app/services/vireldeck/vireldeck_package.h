// The outer zip of a project file: "vireldeck.json" (the manifest), "project.tessaryn" (the
// editor project) and one "media/<token>" entry per distinct media file, all stored, in that
// order. Reading checks the container as far as it can without the editor project; media are
// written to disk only afterwards, once the project has loaded, straight from the zip.
#pragma once

#include "engine/project_archive/tessaryn_archive_policy.h"
#include "framework/values/json.h"
#include "services/vireldeck/vireldeck_extracted_media.h"

#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <set>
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

// What one project file may unpack to, judged by its directory before any entry is inflated and
// again as each inflates (never past the size its directory gave it).
struct VireldeckPackageLimits {
    // The archive's own caps, whose read budget (maxTotalBytes, 2 GiB: what the largest file this
    // build opens holds, stored) is also what all the entries together may declare.
    TessarynArchivePolicy archive = TessarynArchivePolicy::standard();
    // A Showcase names thirteen media at most.
    std::int64_t maxMediaEntries = 64;
    // Pictures and videos are compressed already and this program stores them as they are: a
    // medium past the first 16 MiB that deflates more than a hundredfold is a bomb, not a medium.
    std::int64_t inflationFreeBytes = 16777216;
    std::int64_t maxMediaInflation = 100;
    // What the media folder's disk keeps free after extracting, for the program's own files and
    // the save that may follow.
    std::int64_t keptFreeBytes = 33554432;

    static const VireldeckPackageLimits& standard();
};

// A project file opened as far as its container goes: the zip judged by the archive policy and
// the limits, the manifest read and the media names checked. The editor project and the media
// are read from it afterwards, the media streamed to files rather than held.
class VireldeckPackage {
  public:
    // Throw VireldeckFileException for every file that is not a readable project file of this or
    // an older version (tooLarge past the limits); read no medium and write nothing.
    explicit VireldeckPackage(std::string bytes,
                              const VireldeckPackageLimits& limits = VireldeckPackageLimits::standard());
    explicit VireldeckPackage(const OutsideFile& file,
                              const VireldeckPackageLimits& limits = VireldeckPackageLimits::standard());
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
    // final name, hashing it on the way, and renames it into place; answers the media, held in
    // the folder while the answer lives. A medium with a recorded name goes to "<digest>/<name>"
    // (the token's 40 hex digits), so the file keeps the name the screens show; one without, or
    // whose name is not a safe file name, to "<token>". A medium whose bytes do not hash to its
    // token is left out and logged; one the archive's checks refuse throws VireldeckFileException
    // (broken). Before a byte is written the folder's disk must have room for every medium it
    // lacks and keptFreeBytes besides; it lacking room then or while writing throws
    // VireldeckFileException (noSpace). Other folder and file errors propagate. What was written
    // before a failure stays until the next sweep of the folder. With only, just the media of those
    // tokens are taken (and room is needed for them alone).
    std::shared_ptr<VireldeckExtractedMedia> extractMedia(const std::filesystem::path& mediaDirectory,
                                                          const std::optional<std::set<std::string>>& only = {});

  private:
    void check();
    void checkLimits() const;
    std::int64_t declaredSize(const std::string& name) const;

    VireldeckPackageLimits _limits;
    std::unique_ptr<ProjectArchiveReader> _reader;
    std::vector<std::string> _mediaNames;
    std::map<std::string, std::string> _names;
};

// The section with each "media:<token>" reference that was extracted replaced by its file.
Json resolveVireldeckMedia(const Json& appIconSection, const std::map<std::string, std::filesystem::path>& files);

}  // namespace vd
