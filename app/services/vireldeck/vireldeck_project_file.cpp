#include "services/vireldeck/vireldeck_project_file.h"

#include "core/platform/freed_memory.h"
#include "engine/project_archive/archive_format_error.h"
#include "engine/project_archive/project_archive_reader.h"
#include "engine/project_archive/project_file_writer.h"
#include "framework/async/thread_hop.h"
#include "framework/async/worker_pool.h"
#include "framework/io/outside_file.h"
#include "framework/logging/log.h"
#include "services/vireldeck/vireldeck_extracted_media.h"
#include "services/vireldeck/vireldeck_file_digest.h"
#include "services/vireldeck/vireldeck_file_exception.h"
#include "services/vireldeck/vireldeck_media.h"
#include "services/vireldeck/vireldeck_package.h"
#include "services/vireldeck/vireldeck_save_thread.h"

#include <unistd.h>

#include <nlohmann/json.hpp>

#include <algorithm>
#include <exception>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <set>

namespace vd {
namespace {

namespace fs = std::filesystem;

Executor onWorkers() {
    return workerPoolExecutor();
}

// A package and its editor project's archive, checked off the UI thread.
struct ReadyPackage {
    std::shared_ptr<VireldeckPackage> package;
    std::shared_ptr<OpenedProjectArchive> project;
};

VireldeckFileException projectProblem(const std::exception& error) {
    const auto problem = dynamic_cast<const NewerTessarynFormatException*>(&error) ? VireldeckFileProblem::newerVersion
                                                                                   : VireldeckFileProblem::broken;
    return VireldeckFileException(problem, std::string("project: ") + error.what());
}

// The service is held by value: a caller may keep the task past its own arguments.
Task<VireldeckOpen> decodeOpenedPackage(std::function<std::shared_ptr<VireldeckPackage>()> openPackage,
                                        fs::path mediaDirectory, TessarynProjectService service) {
    // The container, the manifest and the editor project's own archive and manifest; no medium.
    OffThreadAwaiter<ReadyPackage> checking(onWorkers(), [openPackage] {
        ReadyPackage ready{openPackage(), nullptr};
        std::string project = ready.package->readProject();
        try {
            ready.project = std::make_shared<OpenedProjectArchive>(openProjectArchive(std::move(project)));
        } catch (const std::exception& error) {
            throw projectProblem(error);
        }
        return ready;
    });
    ReadyPackage ready = co_await checking;

    ArchiveLoadResult loaded;
    std::optional<VireldeckFileException> failure;
    try {
        Task<ArchiveLoadResult> loading = service.loadFromArchive(std::move(*ready.project));
        loaded = co_await std::move(loading);
    } catch (const std::exception& error) {
        failure = projectProblem(error);
    }
    ready.project.reset();
    if (failure) throw *failure;

    // Only a project that loaded has its media written, streamed from the file.
    OffThreadAwaiter<std::shared_ptr<VireldeckExtractedMedia>> extracting(
        onWorkers(), [package = ready.package, mediaDirectory] { return package->extractMedia(mediaDirectory); });
    ready.package.reset();
    std::shared_ptr<const VireldeckExtractedMedia> media = co_await extracting;
    VireldeckOpen opened{std::move(loaded.document), {}, Json::object(), {}, std::move(loaded.leftOut), media};
    if (loaded.pages.size() > 1) opened.pages = std::move(loaded.pages);
    if (loaded.appIcon) {
        const Json resolved = resolveVireldeckMedia(*loaded.appIcon, media->files());
        opened.appIconMeta = VireldeckMediaRule::standard(mediaDirectory).withoutRefused(resolved, opened.dropped);
    }
    co_return opened;
}

// What opening held of the file is released at the end, whether it opened or not: a file or
// bytes may have inflated into hundreds of megabytes on the way, and what the heap keeps of them
// goes back to the system rather than staying with the process. Trimming a large heap takes tens
// of milliseconds: a worker does it, and the opening ends once it has.
Task<VireldeckOpen> decodePackage(std::function<std::shared_ptr<VireldeckPackage>()> openPackage,
                                  fs::path mediaDirectory, TessarynProjectService service) {
    std::optional<VireldeckOpen> opened;
    std::exception_ptr failure;
    try {
        Task<VireldeckOpen> decoding =
            decodeOpenedPackage(std::move(openPackage), std::move(mediaDirectory), std::move(service));
        opened = co_await std::move(decoding);
    } catch (...) {
        failure = std::current_exception();
    }
    OffThreadAwaiter<bool> trimming(onWorkers(), [] {
        releaseFreedMemory();
        return true;
    });
    co_await trimming;
    if (failure) std::rethrow_exception(failure);
    co_return std::move(*opened);
}

// The tokens the file replaced may hold for media that could not be read and are not in already.
std::set<std::string> tokensToCarry(const VireldeckEncoded& encoded, const VireldeckCarry& carry) {
    std::set<std::string> embedded;
    for (const VireldeckMediaEntry& entry : encoded.media) embedded.insert(entry.token);
    std::set<std::string> wanted;
    for (const auto& [path, why] : encoded.missing)
        if (const std::optional<std::string> token = carry.tokenOf(path); token && !embedded.contains(*token))
            wanted.insert(*token);
    return wanted;
}

// Whether path is the program's own copy of a medium a project file holds (in the media folder,
// under the token it was extracted as) whose bytes are no longer that medium's.
bool isChangedOwnCopy(const VireldeckCarry& carry, const std::string& path, const std::string& token) {
    const std::optional<std::string> recorded = carry.tokenOf(path);
    if (!recorded || *recorded == token || carry.mediaDirectory.empty()) return false;
    const fs::path folder = carry.mediaDirectory.lexically_normal();
    const fs::path file = fs::path(path).lexically_normal();
    return std::mismatch(folder.begin(), folder.end(), file.begin(), file.end()).first == folder.end();
}

// Each missing medium whose token is embedded now, from another slot's file or carried from the
// file replaced, goes in under it and is missing no more.
void embedCarried(VireldeckEncoded& encoded, const VireldeckCarry& carry, VireldeckCarried carried) {
    std::set<std::string> embedded;
    for (const VireldeckMediaEntry& entry : encoded.media) embedded.insert(entry.token);
    std::vector<std::pair<std::string, std::string>> stillMissing;
    for (auto& [path, why] : encoded.missing) {
        const std::optional<std::string> token = carry.tokenOf(path);
        const auto file = token ? carried.files.find(*token) : carried.files.end();
        if (!token || (!embedded.contains(*token) && file == carried.files.end())) {
            // A file held it: that its bytes could not be used is what the user is told.
            const auto unusable = token ? carried.unusable.find(*token) : carried.unusable.end();
            if (unusable != carried.unusable.end())
                encoded.unusable.emplace_back(std::move(path), why + "; " + unusable->second);
            else
                stillMissing.emplace_back(std::move(path), std::move(why));
            continue;
        }
        encoded.tokenOfPath[path] = *token;
        if (embedded.insert(*token).second) {
            logWarning("vireldeck save", "carried " + path + " over from the file replaced (" + why + ")");
            encoded.mediaBytes += file->second->size();
            encoded.media.push_back({*token, vireldeckFileNameOf(path), {}, file->second});
        }
    }
    encoded.missing = std::move(stillMissing);
    encoded.carried = std::move(carried.held);
}

}  // namespace

Task<VireldeckEncoded> encodeVireldeck(Json appIconMeta, EditorDocumentState document, VireldeckMediaRule rule,
                                       const TessarynProjectService& caller, std::vector<ArchivePage> pages,
                                       VireldeckCarry carry) {
    // Copied before the first suspension: a caller may keep the task past its own arguments.
    const TessarynProjectService service = caller;
    std::vector<std::string> paths;
    std::set<std::string> seen;
    mapVireldeckMedia(appIconMeta, [&](const std::string& path) {
        if (seen.insert(path).second) paths.push_back(path);
        return path;
    });

    VireldeckEncoded encoded;
    std::set<std::string> tokens;
    for (const std::string& path : paths) {
        OutsideFileOpen opened =
            path.starts_with(kVireldeckMediaPrefix)
                ? OutsideFileOpen(OutsideFileRefusal{OutsideFileProblem::missing, "not in its project file: " + path})
                : rule.open(path);
        if (auto* refusal = std::get_if<OutsideFileRefusal>(&opened)) {
            // What the rule keeps out it would keep out of any file; what is gone is gone now.
            const bool gone = refusal->problem == OutsideFileProblem::missing ||
                              refusal->problem == OutsideFileProblem::unreadable ||
                              refusal->problem == OutsideFileProblem::notRegular;
            (gone ? encoded.missing : encoded.refused).emplace_back(path, refusal->text);
            continue;
        }
        // Hashing a video takes a while: off the UI thread, one file after another. The file
        // stays open for the write, which streams it from there.
        auto file = std::make_shared<const OutsideFile>(std::move(std::get<OutsideFile>(opened)));
        OffThreadAwaiter<std::string> hashing(onWorkers(), [file] { return vireldeckFileSha1Hex(*file); });
        std::optional<std::string> hex;
        try {
            hex = co_await hashing;
        } catch (const std::exception& error) {
            encoded.missing.emplace_back(path, error.what());
            continue;
        }
        const std::string token = *hex + vireldeckMediaExtension(path);
        // The file the copy came from holds the medium; what the copy holds now is damage.
        if (isChangedOwnCopy(carry, path, token)) {
            encoded.missing.emplace_back(path, "its copy " + path + " no longer matches the medium it was taken from");
            continue;
        }
        encoded.tokenOfPath[path] = token;
        if (tokens.insert(token).second) {
            encoded.mediaBytes += file->size();
            encoded.media.push_back({token, vireldeckFileNameOf(path), {}, std::move(file)});
        }
    }
    // What is gone may still be in the project's own file or the one this save replaces, which
    // would otherwise lose it.
    VireldeckCarried carried;
    if (const std::set<std::string> wanted = tokensToCarry(encoded, carry);
        !wanted.empty() && !carry.sources().empty()) {
        OffThreadAwaiter<VireldeckCarried> carrying(onVireldeckSaveThread(),
                                                    [carry, wanted] { return carryVireldeckMedia(carry, wanted); });
        carried = co_await carrying;
    }
    embedCarried(encoded, carry, std::move(carried));
    const Json stored = mapVireldeckMedia(appIconMeta, [&](const std::string& path) {
        const auto token = encoded.tokenOfPath.find(path);
        return token == encoded.tokenOfPath.end() ? path : std::string(kVireldeckMediaPrefix) + token->second;
    });

    ArchiveSaveOptions options;
    options.appIconMeta = stored;
    if (pages.size() > 1) options.pages = std::move(pages);
    encoded.project = co_await service.saveToBytes(std::move(document), std::move(options));
    co_return encoded;
}

std::string vireldeckPackageBytes(const VireldeckEncoded& encoded) {
    return writeVireldeckPackage(encoded.project, encoded.media);
}

std::int64_t writeVireldeckFile(const fs::path& path, const VireldeckEncoded& encoded,
                                const std::function<void(double fraction)>& progress) {
    std::int64_t written = 0;
    writeProjectFileSafely(path, [&](int fd) {
        writeVireldeckPackageTo(fd, encoded.project, encoded.media, progress);
        written = ::lseek(fd, 0, SEEK_END);
    });
    return written;
}

Task<VireldeckOpen> decodeVireldeck(std::string bytes, fs::path mediaDirectory, const TessarynProjectService& service) {
    auto shared = std::make_shared<std::string>(std::move(bytes));
    Task<VireldeckOpen> decoding =
        decodePackage([shared] { return std::make_shared<VireldeckPackage>(std::move(*shared)); },
                      std::move(mediaDirectory), service);
    co_return co_await std::move(decoding);
}

Task<VireldeckOpen> openVireldeckFile(fs::path path, fs::path mediaDirectory, const TessarynProjectService& service) {
    Task<VireldeckOpen> decoding = decodePackage(
        [path] {
            OutsideFileOpen opened = openOutsideFile(path, kMaxVireldeckFileBytes);
            if (const auto* refusal = std::get_if<OutsideFileRefusal>(&opened))
                throw VireldeckFileException(VireldeckFileProblem::unreadable, refusal->text);
            return std::make_shared<VireldeckPackage>(std::get<OutsideFile>(opened));
        },
        std::move(mediaDirectory), service);
    co_return co_await std::move(decoding);
}

}  // namespace vd
