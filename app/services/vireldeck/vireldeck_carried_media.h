// How a save keeps the media whose files are gone: the project's own file (the one it was last
// saved to or opened from) and the file the save replaces hold the bytes an earlier save embedded,
// under the token each path was embedded as, and they go into the new file (verified by that token)
// rather than being lost.
#pragma once

#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

namespace vd {

class OutsideFile;
class VireldeckExtractedMedia;

struct VireldeckCarry {
    // The file the save replaces; empty when there is none to look in.
    std::filesystem::path replaced{};
    // Where media taken from it are extracted, held while the save needs them.
    std::filesystem::path mediaDirectory{};
    // Media path -> the token the project's file holds it under (as the last save embedded it, or
    // as the open extracted it).
    std::map<std::string, std::string> tokenOfPath{};
    // The file the project was last saved to or opened from, which a Save As to another name looks
    // in as a save over it does; empty for a project never saved.
    std::filesystem::path projectFile{};

    // The token path was embedded under: a "media:" reference's own, else the one recorded.
    std::optional<std::string> tokenOf(const std::string& path) const;
    // The files to look in, in order: the project's own, then the one replaced when it is another.
    std::vector<std::filesystem::path> sources() const;
};

struct VireldeckCarried {
    // Token -> a file of exactly the bytes the token names, open.
    std::map<std::string, std::shared_ptr<const OutsideFile>> files{};
    // The copies in the media folder those files are, held there while this lives.
    std::shared_ptr<const VireldeckExtractedMedia> held{};
    // Token -> why, for each token a file looked in holds but whose bytes none of them gave.
    std::map<std::string, std::string> unusable{};
};

// The media of tokens that carry's sources hold. A source that is missing, no regular file or no
// readable project file holds none. A copy already in the media folder that does not hash to its
// token is set aside and the medium streamed again from the file, checked as it streams; a medium
// whose bytes still do not hash to its token is left behind, logged, and named in `unusable`.
// Throws std::runtime_error when the media folder's disk lacks room for them: the save would lose
// them. Other folder errors propagate. Blocks: call it on a worker.
VireldeckCarried carryVireldeckMedia(const VireldeckCarry& carry, const std::set<std::string>& tokens);

}  // namespace vd
