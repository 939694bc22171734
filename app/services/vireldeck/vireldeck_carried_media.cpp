#include "services/vireldeck/vireldeck_carried_media.h"

#include "framework/io/outside_file.h"
#include "framework/io/own_file_read.h"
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

namespace fs = std::filesystem;

constexpr const char* kTag = "vireldeck save";

// A copy found damaged is set aside and streamed once more from the file.
constexpr int kMostExtractions = 2;

bool sameFile(const fs::path& one, const fs::path& other) {
    std::error_code error;
    return one.lexically_normal() == other.lexically_normal() || fs::equivalent(one, other, error);
}

// The project file at path, opened; none when it is not there or no project file.
std::unique_ptr<VireldeckPackage> openSource(const fs::path& path) {
    OutsideFileOpen opened = openOutsideFile(path, kMaxVireldeckFileBytes);
    if (const auto* refusal = std::get_if<OutsideFileRefusal>(&opened)) {
        if (refusal->problem != OutsideFileProblem::missing)
            logWarning(kTag, "nothing to carry from " + path.string() + ": " + refusal->text);
        return nullptr;
    }
    try {
        return std::make_unique<VireldeckPackage>(std::get<OutsideFile>(opened));
    } catch (const VireldeckFileException& error) {
        logWarning(kTag, "nothing to carry from " + path.string() + ": " + error.what());
        return nullptr;
    }
}

// The copy at path open, when its bytes hash to token; else none, with why.
std::shared_ptr<const OutsideFile> verifiedCopy(const std::string& token, const fs::path& path, std::string& why) {
    OutsideFileOpen opened = openOutsideFile(path, VireldeckMediaRule::kMaxMediaBytes);
    if (const auto* refusal = std::get_if<OutsideFileRefusal>(&opened)) {
        why = refusal->text;
        return nullptr;
    }
    auto file = std::make_shared<const OutsideFile>(std::move(std::get<OutsideFile>(opened)));
    try {
        if (vireldeckFileSha1Hex(*file) == token.substr(0, 40)) return file;
        why = "its copy " + path.string() + " does not match its content";
    } catch (const std::exception& error) {
        why = error.what();
    }
    return nullptr;
}

// Takes what source holds of the tokens carried lacks into it, each copy checked against its token.
void carryFrom(const VireldeckCarry& carry, const fs::path& source, const std::set<std::string>& tokens,
               VireldeckCarried& carried, VireldeckExtractedMedia& held) {
    const std::unique_ptr<VireldeckPackage> package = openSource(source);
    if (!package) return;
    std::set<std::string> pending;
    for (const std::string& token : package->mediaTokens())
        if (tokens.contains(token) && !carried.files.contains(token)) pending.insert(token);
    for (int extraction = 0; extraction < kMostExtractions && !pending.empty(); ++extraction) {
        std::shared_ptr<VireldeckExtractedMedia> extracted;
        try {
            extracted = package->extractMedia(carry.mediaDirectory, pending);
        } catch (const VireldeckFileException& error) {
            // The file holds them, but there is no room to take them out: saving without them loses them.
            if (error.problem() == VireldeckFileProblem::noSpace)
                throw std::runtime_error("the media " + source.string() +
                                         " holds for files that are gone could not be kept: " + error.what());
            for (const std::string& token : pending) carried.unusable[token] = error.what();
            logWarning(kTag, "nothing carried from " + source.string() + ": " + error.what());
            return;
        }
        std::set<std::string> damaged;
        for (const std::string& token : pending) {
            const auto copy = extracted->files().find(token);
            if (copy == extracted->files().end()) {
                // The file's own bytes for it are not what its token names (logged as they streamed).
                carried.unusable[token] = "the copy " + source.string() + " holds does not match its content";
                continue;
            }
            std::string why;
            if (std::shared_ptr<const OutsideFile> file = verifiedCopy(token, copy->second, why)) {
                carried.files[token] = std::move(file);
                carried.unusable.erase(token);
                continue;
            }
            carried.unusable[token] = why;
            // A copy already in the folder was taken by its size alone: one that fails its token goes
            // out of the way, and the medium is taken again from the file.
            if (const std::optional<fs::path> aside = setOwnFileAside(copy->second)) {
                logWarning(kTag, "media " + token + ": " + why + " - set aside as " + aside->string());
                damaged.insert(token);
            } else {
                logWarning(kTag, "media " + token + " not carried: " + why + ", and it could not be set aside");
            }
        }
        held.adopt(*extracted);
        pending = std::move(damaged);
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

std::vector<fs::path> VireldeckCarry::sources() const {
    std::vector<fs::path> files;
    if (!projectFile.empty()) files.push_back(projectFile);
    if (!replaced.empty() && (projectFile.empty() || !sameFile(replaced, projectFile))) files.push_back(replaced);
    return files;
}

VireldeckCarried carryVireldeckMedia(const VireldeckCarry& carry, const std::set<std::string>& tokens) {
    VireldeckCarried carried;
    if (tokens.empty()) return carried;
    auto held = std::make_shared<VireldeckExtractedMedia>();
    for (const fs::path& source : carry.sources()) {
        carryFrom(carry, source, tokens, carried, *held);
        if (carried.files.size() == tokens.size()) break;
    }
    for (const auto& [token, why] : carried.unusable) logWarning(kTag, "media " + token + " not carried: " + why);
    carried.held = std::move(held);
    return carried;
}

}  // namespace vd
