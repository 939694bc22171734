// How a save keeps the media whose files are gone: the project file it replaces holds the bytes an
// earlier save embedded, under the token each path was embedded as, and they go into the new file
// (verified by that token) rather than being lost with the file they replace.
#pragma once

#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>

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

    // The token path was embedded under: a "media:" reference's own, else the one recorded.
    std::optional<std::string> tokenOf(const std::string& path) const;
};

struct VireldeckCarried {
    // Token -> a file of exactly the bytes the token names, open.
    std::map<std::string, std::shared_ptr<const OutsideFile>> files{};
    // The copies in the media folder those files are, held there while this lives.
    std::shared_ptr<const VireldeckExtractedMedia> held{};
};

// The media of tokens that carry.replaced holds. A replaced file that is missing, no regular file
// or no readable project file holds none; a medium whose bytes do not hash to its token is left
// behind, logged. Throws VireldeckFileException (noSpace) when the media folder's disk lacks room
// for them: the save would lose them. Other folder errors propagate. Blocks: call it on a worker.
VireldeckCarried carryVireldeckMedia(const VireldeckCarry& carry, const std::set<std::string>& tokens);

}  // namespace vd
