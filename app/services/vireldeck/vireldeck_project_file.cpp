#include "services/vireldeck/vireldeck_project_file.h"

#include "core/utils/sha1_hex.h"
#include "framework/async/worker_pool.h"
#include "services/vireldeck/vireldeck_file_exception.h"
#include "services/vireldeck/vireldeck_media.h"
#include "services/vireldeck/vireldeck_package.h"

#include <nlohmann/json.hpp>

#include <fstream>
#include <map>
#include <set>
#include <sstream>

namespace vd {
namespace {

std::optional<std::string> readMediaFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return std::nullopt;
    std::ostringstream bytes;
    bytes << in.rdbuf();
    if (in.bad()) return std::nullopt;
    return bytes.str();
}

}  // namespace

Task<VireldeckEncoded> encodeVireldeck(Json appIconMeta, EditorDocumentState document,
                                       const TessarynProjectService& service) {
    std::vector<std::string> paths;
    std::set<std::string> seen;
    mapVireldeckMedia(appIconMeta, [&](const std::string& path) {
        if (seen.insert(path).second) paths.push_back(path);
        return path;
    });

    VireldeckEncoded encoded;
    std::map<std::string, std::string> tokenOfPath;
    std::vector<VireldeckMediaEntry> media;
    std::set<std::string> tokens;
    for (const std::string& path : paths) {
        std::optional<std::string> bytes = readMediaFile(path);
        if (!bytes) {
            encoded.missing.push_back(path);
            continue;
        }
        // Hashing a video takes a while: off the UI thread, one file after another.
        std::function<QByteArray(QByteArray)> digest = [](QByteArray input) {
            return QByteArray::fromStdString(sha1Hex(std::string_view(input.constData(), size_t(input.size()))));
        };
        const QByteArray input = QByteArray::fromStdString(*bytes);
        const QByteArray hex = co_await WorkerPool::shared().run(std::move(digest), input);
        const std::string token = hex.toStdString() + vireldeckMediaExtension(path);
        tokenOfPath[path] = token;
        if (tokens.insert(token).second) {
            encoded.mediaBytes += static_cast<std::int64_t>(bytes->size());
            media.push_back({token, vireldeckFileNameOf(path), std::move(*bytes)});
        }
    }
    const Json stored = mapVireldeckMedia(appIconMeta, [&](const std::string& path) {
        const auto token = tokenOfPath.find(path);
        return token == tokenOfPath.end() ? path : std::string(kVireldeckMediaPrefix) + token->second;
    });

    ArchiveSaveOptions options;
    options.appIconMeta = stored;
    const std::string project = co_await service.saveToBytes(std::move(document), std::move(options));
    encoded.bytes = writeVireldeckPackage(project, media);
    co_return encoded;
}

Task<VireldeckOpen> decodeVireldeck(std::string bytes, std::filesystem::path mediaDirectory,
                                    const TessarynProjectService& service) {
    VireldeckPackageContents contents = readVireldeckPackage(std::move(bytes));
    ArchiveLoadResult loaded;
    std::optional<std::string> failure;
    try {
        loaded = co_await service.loadFromBytes(std::move(contents.projectBytes));
    } catch (const std::exception& error) {
        failure = error.what();
    }
    if (failure) throw VireldeckFileException(VireldeckFileProblem::broken, "project: " + *failure);
    const auto files = extractVireldeckMedia(contents.media, mediaDirectory, contents.names);
    VireldeckOpen opened{std::move(loaded.document), Json::object()};
    if (loaded.appIcon) opened.appIconMeta = resolveVireldeckMedia(*loaded.appIcon, files);
    co_return opened;
}

}  // namespace vd
