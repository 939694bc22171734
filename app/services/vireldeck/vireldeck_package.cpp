#include "services/vireldeck/vireldeck_package.h"

#include "core/utils/file_name_sanitizer.h"
#include "core/utils/sha1_hex.h"
#include "framework/logging/log.h"
#include "services/project/archive/project_archive.h"
#include "services/project/archive/project_archive_encoder.h"
#include "services/project/archive/project_archive_reader.h"
#include "services/vireldeck/vireldeck_file_exception.h"
#include "services/vireldeck/vireldeck_media.h"

#include <nlohmann/json.hpp>

#include <fstream>

namespace vd {
namespace {

namespace fs = std::filesystem;

constexpr const char* kManifest = "vireldeck.json";
constexpr const char* kProject = "project.tessaryn";
constexpr std::string_view kMediaFolder = "media/";

VireldeckFileException broken(std::optional<std::string> detail = std::nullopt) {
    return VireldeckFileException(VireldeckFileProblem::broken, std::move(detail));
}

Json checkManifest(ProjectArchiveReader& reader) {
    std::optional<std::string> text;
    Json manifest;
    try {
        text = reader.materialize(kManifest);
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
std::map<std::string, std::string> recordedNames(const Json& manifest) {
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

void writeWhole(const fs::path& file, const std::string& bytes) {
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    out.flush();
    if (!out) throw std::runtime_error("cannot write " + file.string());
}

}  // namespace

std::string writeVireldeckPackage(const std::string& projectBytes, const std::vector<VireldeckMediaEntry>& media) {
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
        entries.push_back({std::string(kMediaFolder) + entry.token, entry.bytes, ArchiveCompression::stored});
    return encodeProjectArchiveSync(entries);
}

VireldeckPackageContents readVireldeckPackage(std::string bytes) {
    if (!bytes.starts_with("PK")) throw broken("not a zip archive");
    std::unique_ptr<ProjectArchiveReader> reader;
    try {
        // The outer zip obeys the same limits as an editor project.
        reader = std::make_unique<ProjectArchiveReader>(std::move(bytes));
    } catch (const std::exception& error) {
        throw broken(error.what());
    }
    if (!reader->contains(kManifest)) {
        if (reader->contains("manifest.json")) throw VireldeckFileException(VireldeckFileProblem::tessarynFile);
        throw broken();
    }
    const Json manifest = checkManifest(*reader);
    if (!reader->contains(kProject)) throw broken("no project");

    std::vector<std::string> mediaNames;
    for (const ArchiveEntryInfo& entry : reader->entries()) {
        if (entry.isDirectory || !entry.name.starts_with(kMediaFolder)) continue;
        if (!isVireldeckMediaToken(std::string_view(entry.name).substr(kMediaFolder.size())))
            throw broken("media name " + entry.name);
        mediaNames.push_back(entry.name);
    }

    VireldeckPackageContents contents;
    contents.names = recordedNames(manifest);
    try {
        contents.projectBytes = reader->materialize(kProject).value_or("");
        for (const std::string& name : mediaNames)
            contents.media[name.substr(kMediaFolder.size())] = reader->materialize(name).value_or("");
    } catch (const std::exception& error) {
        throw broken(error.what());
    }
    return contents;
}

std::map<std::string, fs::path> extractVireldeckMedia(const std::map<std::string, std::string>& media,
                                                      const fs::path& mediaDirectory,
                                                      const std::map<std::string, std::string>& names) {
    fs::create_directories(mediaDirectory);
    std::map<std::string, fs::path> files;
    for (const auto& [token, bytes] : media) {
        // A medium is planted only under the name its bytes earn.
        if (sha1Hex(bytes) != token.substr(0, 40)) {
            logWarning("vireldeck open", "media " + token + " does not match its content - left out");
            continue;
        }
        const auto name = names.find(token);
        const fs::path target = mediaTarget(mediaDirectory, token, name == names.end() ? nullptr : &name->second);
        std::error_code error;
        const bool present = fs::is_regular_file(target, error) && fs::file_size(target, error) == bytes.size();
        if (!present) {
            fs::create_directories(target.parent_path());
            const fs::path part = mediaDirectory / (token + ".part");
            writeWhole(part, bytes);
            fs::rename(part, target);
        }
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
