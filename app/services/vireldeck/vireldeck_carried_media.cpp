#include "services/vireldeck/vireldeck_carried_media.h"

#include "framework/io/outside_file.h"
#include "framework/logging/log.h"
#include "services/vireldeck/vireldeck_extracted_media.h"
#include "services/vireldeck/vireldeck_file_digest.h"
#include "services/vireldeck/vireldeck_file_exception.h"
#include "services/vireldeck/vireldeck_media.h"
#include "services/vireldeck/vireldeck_media_rule.h"
#include "services/vireldeck/vireldeck_package.h"

#include <stdexcept>
#include <variant>

namespace vd {
namespace {

// The media of tokens the replaced file holds, extracted and held; none when it is no project.
std::shared_ptr<VireldeckExtractedMedia> extractFromReplaced(const VireldeckCarry& carry,
                                                             const std::set<std::string>& tokens) {
    OutsideFileOpen opened = openOutsideFile(carry.replaced, kMaxVireldeckFileBytes);
    if (const auto* refusal = std::get_if<OutsideFileRefusal>(&opened)) {
        if (refusal->problem != OutsideFileProblem::missing)
            logWarning("vireldeck save", "nothing to carry from the file replaced: " + refusal->text);
        return nullptr;
    }
    try {
        VireldeckPackage package(std::get<OutsideFile>(opened));
        return package.extractMedia(carry.mediaDirectory, tokens);
    } catch (const VireldeckFileException& error) {
        // The file holds them, but there is no room to take them out: saving without them loses them.
        if (error.problem() == VireldeckFileProblem::noSpace)
            throw std::runtime_error("the media " + carry.replaced.string() +
                                     " holds for files that are gone could not be kept: " + error.what());
        logWarning("vireldeck save", "nothing to carry from " + carry.replaced.string() + ": " + error.what());
        return nullptr;
    }
}

}  // namespace

std::optional<std::string> VireldeckCarry::tokenOf(const std::string& path) const {
    std::string token;
    if (path.starts_with(kVireldeckMediaPrefix)) {
        token = path.substr(kVireldeckMediaPrefix.size());
    } else if (const auto recorded = tokenOfPath.find(path); recorded != tokenOfPath.end()) {
        token = recorded->second;
    }
    if (!isVireldeckMediaToken(token)) return std::nullopt;
    return token;
}

VireldeckCarried carryVireldeckMedia(const VireldeckCarry& carry, const std::set<std::string>& tokens) {
    VireldeckCarried carried;
    if (carry.replaced.empty() || tokens.empty()) return carried;
    const std::shared_ptr<VireldeckExtractedMedia> extracted = extractFromReplaced(carry, tokens);
    if (!extracted) return carried;
    // A copy already in the folder was taken by its size alone: each is checked against its token.
    for (const auto& [token, path] : extracted->files()) {
        OutsideFileOpen opened = openOutsideFile(path, VireldeckMediaRule::kMaxMediaBytes);
        if (const auto* refusal = std::get_if<OutsideFileRefusal>(&opened)) {
            logWarning("vireldeck save", "media " + token + " not carried: " + refusal->text);
            continue;
        }
        auto file = std::make_shared<const OutsideFile>(std::move(std::get<OutsideFile>(opened)));
        if (vireldeckFileSha1Hex(*file) != token.substr(0, 40)) {
            logWarning("vireldeck save",
                       "media " + token + " not carried: its copy " + path.string() + " does not match its content");
            continue;
        }
        carried.files[token] = std::move(file);
    }
    carried.held = extracted;
    return carried;
}

}  // namespace vd
