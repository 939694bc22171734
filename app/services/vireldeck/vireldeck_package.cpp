#include "services/vireldeck/vireldeck_package.h"

#include "core/utils/file_name_sanitizer.h"
#include "framework/io/outside_file.h"
#include "framework/logging/log.h"
#include "framework/values/json_nesting.h"
#include "engine/project_archive/project_archive.h"
#include "engine/project_archive/project_archive_encoder.h"
#include "engine/project_archive/project_archive_reader.h"
#include "engine/project_archive/project_file_writer.h"
#include "services/vireldeck/vireldeck_file_exception.h"
#include "services/vireldeck/vireldeck_media.h"

#include <unistd.h>

#include <QCryptographicHash>

#include <nlohmann/json.hpp>

#include <fstream>

namespace vd {
namespace {

namespace fs = std::filesystem;

constexpr const char* kManifest = "vireldeck.json";
constexpr const char* kProject = "project.tessaryn";
constexpr std::string_view kMediaFolder = "media/";
// The manifest is a flat object; a little room for what a later version may add.
constexpr int kMaxManifestNesting = 16;

VireldeckFileException broken(std::optional<std::string> detail = std::nullopt) {
    return VireldeckFileException(VireldeckFileProblem::broken, std::move(detail));
}

Json checkManifest(ProjectArchiveReader& reader) {
    std::optional<std::string> text;
    Json manifest;
    try {
        text = reader.materialize(kManifest);
        if (!jsonNestingWithin(text.value_or(""), kMaxManifestNesting))
            throw std::invalid_argument("nested deeper than " + std::to_string(kMaxManifestNesting) + " levels");
        manifest = Json::parse(text.value_or(""));
    } catch (const std::exception& error) {
        throw broken(std::string("manifest: ") + error.what());
    }
    if (!manifest.is_object() || manifest.value("format", Json()) != "vireldeck" || !manifest.contains("version") ||
        !manifest["version"].is_number_integer())
        throw broken("manifest");
    if (manifest["version"].get<std::int64_t>() > 1) throw VireldeckFileException(VireldeckFileProblem::newerVersion);
    return manifest;
}

// The names the manifest records for the media it holds; anything else in it is ignored.
std::map<std::string, std::string> manifestMediaNames(const Json& manifest) {
    std::map<std::string, std::string> names;
    const auto media = manifest.find("media");
    if (media == manifest.end() || !media->is_object()) return names;
    for (const auto& [token, name] : media->items())
        if (isVireldeckMediaToken(token) && name.is_string()) names[token] = name.get<std::string>();
    return names;
}

// Where a medium goes: under its own name inside a folder named by its digest when the recorded
// name is a safe file name (and no file of an older layout holds the folder's name), else under
// its token.
fs::path mediaTarget(const fs::path& mediaDirectory, const std::string& token, const std::string* name) {
    const fs::path flat = mediaDirectory / token;
    if (!name) return flat;
    const std::string safe = sanitizeFileNameOrEmpty(vireldeckFileNameOf(*name));
    const fs::path folder = mediaDirectory / token.substr(0, 40);
    std::error_code error;
    if (safe.empty() || (fs::exists(folder, error) && !fs::is_directory(folder, error))) return flat;
    return pathInsideFolder(folder, safe).value_or(flat);
}

// Streams one medium into a file in the media folder, hashing it on the way, and renames it to
// its final name only when the bytes earn the name. False when they do not; nothing is left.
bool streamMedium(ProjectArchiveReader& reader, const std::string& name, const std::string& token,
                  const fs::path& mediaDirectory, const fs::path& target) {
    const fs::path part = mediaDirectory / (token + ".part");
    QCryptographicHash digest(QCryptographicHash::Sha1);
    {
        std::ofstream out(part, std::ios::binary | std::ios::trunc);
        if (!out) throw std::runtime_error("cannot write " + part.string());
        try {
            reader.stream(name, [&](std::string_view piece) {
                digest.addData(QByteArrayView(piece.data(), qsizetype(piece.size())));
                out.write(piece.data(), static_cast<std::streamsize>(piece.size()));
            });
        } catch (const std::exception& error) {
            out.close();
            deleteQuietly(part);
            throw broken(error.what());
        }
        out.flush();
        if (!out) {
            out.close();
            deleteQuietly(part);
            throw std::runtime_error("cannot write " + part.string());
        }
    }
    // A medium is planted only under the name its bytes earn.
    if (digest.result().toHex().toStdString() != token.substr(0, 40)) {
        deleteQuietly(part);
        logWarning("vireldeck open", "media " + token + " does not match its content - left out");
        return false;
    }
    fs::create_directories(target.parent_path());
    fs::rename(part, target);
    return true;
}

}  // namespace

namespace {

std::vector<ArchiveEntry> packageEntries(const std::string& projectBytes,
                                         const std::vector<VireldeckMediaEntry>& media) {
    Json names = Json::object();
    for (const VireldeckMediaEntry& entry : media) names[entry.token] = entry.fileName;
    Json manifest = Json::object();
    manifest["format"] = "vireldeck";
    manifest["version"] = 1;
    manifest["media"] = std::move(names);

    std::vector<ArchiveEntry> entries;
    entries.push_back({kManifest, manifest.dump(), ArchiveCompression::stored});
    entries.push_back({kProject, projectBytes, ArchiveCompression::stored});
    for (const VireldeckMediaEntry& entry : media)
        // A streamed medium is written only with the bytes its token was hashed from.
        entries.push_back({std::string(kMediaFolder) + entry.token, entry.file ? std::string() : entry.bytes,
                           ArchiveCompression::stored, entry.file, entry.file ? entry.token.substr(0, 40) : ""});
    return entries;
}

}  // namespace

std::string writeVireldeckPackage(const std::string& projectBytes, const std::vector<VireldeckMediaEntry>& media) {
    return encodeProjectArchiveSync(packageEntries(projectBytes, media));
}

void writeVireldeckPackageTo(int fd, const std::string& projectBytes, const std::vector<VireldeckMediaEntry>& media,
                             const std::function<void(double fraction)>& progress) {
    encodeProjectArchiveTo(fd, packageEntries(projectBytes, media), progress);
}

VireldeckPackage::VireldeckPackage(std::string bytes) {
    if (!bytes.starts_with("PK")) throw broken("not a zip archive");
    try {
        // The outer zip obeys the same limits as an editor project.
        _reader = std::make_unique<ProjectArchiveReader>(std::move(bytes));
    } catch (const std::exception& error) {
        throw broken(error.what());
    }
    check();
}

VireldeckPackage::VireldeckPackage(const OutsideFile& file) {
    char signature[2] = {};
    if (file.size() < 2 || ::pread(file.fd(), signature, 2, 0) != 2 || std::string_view(signature, 2) != "PK")
        throw broken("not a zip archive");
    try {
        _reader = std::make_unique<ProjectArchiveReader>(file);
    } catch (const std::exception& error) {
        throw broken(error.what());
    }
    check();
}

VireldeckPackage::~VireldeckPackage() = default;

void VireldeckPackage::check() {
    if (!_reader->contains(kManifest)) {
        if (_reader->contains("manifest.json")) throw VireldeckFileException(VireldeckFileProblem::tessarynFile);
        throw broken();
    }
    _names = manifestMediaNames(checkManifest(*_reader));
    if (!_reader->contains(kProject)) throw broken("no project");
    for (const ArchiveEntryInfo& entry : _reader->entries()) {
        if (entry.isDirectory || !entry.name.starts_with(kMediaFolder)) continue;
        if (!isVireldeckMediaToken(std::string_view(entry.name).substr(kMediaFolder.size())))
            throw broken("media name " + entry.name);
        _mediaNames.push_back(entry.name);
    }
}

std::string VireldeckPackage::readProject() {
    try {
        return _reader->materialize(kProject).value_or("");
    } catch (const std::exception& error) {
        throw broken(error.what());
    }
}

std::vector<std::string> VireldeckPackage::mediaTokens() const {
    std::vector<std::string> tokens;
    for (const std::string& name : _mediaNames) tokens.push_back(name.substr(kMediaFolder.size()));
    return tokens;
}

std::map<std::string, fs::path> VireldeckPackage::extractMedia(const fs::path& mediaDirectory) {
    fs::create_directories(mediaDirectory);
    std::map<std::string, std::int64_t> sizes;
    for (const ArchiveEntryInfo& entry : _reader->entries()) sizes[entry.name] = entry.declaredSize;
    std::map<std::string, fs::path> files;
    for (const std::string& name : _mediaNames) {
        const std::string token = name.substr(kMediaFolder.size());
        const auto recorded = _names.find(token);
        const fs::path target = mediaTarget(mediaDirectory, token, recorded == _names.end() ? nullptr : &recorded->second);
        std::error_code error;
        const bool present = fs::is_regular_file(target, error) &&
                             static_cast<std::int64_t>(fs::file_size(target, error)) == sizes[name] && !error;
        if (!present && !streamMedium(*_reader, name, token, mediaDirectory, target)) continue;
        files[token] = target;
    }
    return files;
}

Json resolveVireldeckMedia(const Json& appIconSection, const std::map<std::string, fs::path>& files) {
    return mapVireldeckMedia(appIconSection, [&files](const std::string& value) {
        if (!value.starts_with(kVireldeckMediaPrefix)) return value;
        const auto file = files.find(value.substr(kVireldeckMediaPrefix.size()));
        return file == files.end() ? value : file->second.string();
    });
}

}  // namespace vd
