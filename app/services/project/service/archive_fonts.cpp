#include "services/project/service/archive_fonts.h"

#include "framework/logging/log.h"
#include "engine/project_archive/project_archive.h"
#include "engine/project_archive/project_archive_reader.h"

#include <QByteArray>
#include <QCryptographicHash>

#include <nlohmann/json.hpp>

#include <map>
#include <optional>
#include <set>

namespace vd {
namespace {

constexpr std::string_view kTag = "[fonts]";

std::string lowered(std::string text) {
    for (char& c : text) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return text;
}

std::string hexFlags(int64_t fsType) {
    return QString::number(static_cast<qlonglong>(fsType), 16).toStdString();
}

// The row's text for a log line, cut to 200 characters.
std::string shortened(const Json& row) {
    const std::string text = row.dump();
    return text.size() > 200 ? text.substr(0, 200) + "..." : text;
}

bool nonEmptyString(const Json& row, const char* key) {
    const auto found = row.find(key);
    return found != row.end() && found->is_string() && !found->get_ref<const std::string&>().empty();
}

bool isString(const Json& row, const char* key) {
    const auto found = row.find(key);
    return found != row.end() && found->is_string();
}

bool isInteger(const Json& row, const char* key) {
    const auto found = row.find(key);
    return found != row.end() && found->is_number_integer();
}

bool wellFormed(const Json& row) {
    if (!row.is_object() || !nonEmptyString(row, "family") || !isString(row, "face") || !isString(row, "file") ||
        !isInteger(row, "fsType") || !isString(row, "sha"))
        return false;
    return row["file"].get<std::string>() == "fonts/" + row["sha"].get<std::string>() + ".ttf";
}

}  // namespace

std::string fontSha12(const std::string& bytes) {
    const QByteArray digest = QCryptographicHash::hash(
        QByteArray::fromRawData(bytes.data(), static_cast<qsizetype>(bytes.size())), QCryptographicHash::Sha256);
    return digest.toHex().left(12).toStdString();
}

Json embedFontFaces(ProjectArchive& archive, const std::vector<EmbeddedFontFace>& faces) {
    Json rows = Json::array();
    std::map<std::string, const std::string*> written;  // entry name -> its bytes
    for (const EmbeddedFontFace& face : faces) {
        if (fsTypeForbidsEmbedding(face.fsType)) {
            logWarning(kTag, "Font embed: " + face.family + " " + face.face + " forbids embedding (fsType 0x" +
                                 hexFlags(face.fsType) + ") - not embedded");
            continue;
        }
        const auto size = static_cast<int64_t>(face.bytes.size());
        if (size == 0 || size > kMaxEmbeddedFontBytes) {
            logWarning(kTag, "Font embed: " + face.family + " " + face.face + " is " + std::to_string(size) +
                                 " bytes - outside the archive cap, not embedded");
            continue;
        }
        // The name comes from the bytes themselves, so the reader's hash check always holds.
        const std::string sha = fontSha12(face.bytes);
        const std::string file = "fonts/" + sha + ".ttf";
        // Twelve hex digits can collide: other bytes under a taken name would be read back as the first face's.
        const auto [entry, added] = written.emplace(file, &face.bytes);
        if (!added && *entry->second != face.bytes) {
            logWarning(kTag, "Font embed: " + face.family + " " + face.face + " shares the name " + file +
                                 " with other bytes - not embedded");
            continue;
        }
        if (added) archive.add(file, face.bytes);
        Json row = Json::object();
        row["family"] = face.family;
        row["face"] = face.face;
        row["file"] = file;
        row["fsType"] = face.fsType;
        row["sha"] = sha;
        rows.push_back(std::move(row));
    }
    return rows;
}

std::vector<EmbeddedFontFace> stageEmbeddedFonts(const Json* rows, ProjectArchiveReader& reader,
                                                 std::vector<std::string>& leftOut) {
    struct FileRead {
        std::optional<std::string> bytes;
        std::string sha;
        int staged = 0;
    };
    std::vector<EmbeddedFontFace> faces;
    if (rows == nullptr || !rows->is_array()) return faces;
    // Each file is read and hashed once, and staged for a few faces at most: every staged face
    // is a copy of its file to register.
    std::map<std::string, FileRead> readOnce;
    for (const Json& row : *rows) {
        if (!wellFormed(row)) {
            logWarning(kTag, "Embedded font row is malformed - skipped: " + shortened(row));
            continue;
        }
        EmbeddedFontFace face{row["family"].get<std::string>(),
                              row["face"].get<std::string>(),
                              {},
                              row["fsType"].get<int64_t>(),
                              row["sha"].get<std::string>()};
        if (fsTypeForbidsEmbedding(face.fsType)) {
            logWarning(kTag, "Embedded font " + face.family + " " + face.face + " forbids embedding - skipped");
            continue;
        }
        const std::string file = row["file"].get<std::string>();
        auto [read, first] = readOnce.try_emplace(file);
        if (first) {
            try {
                read->second.bytes = reader.materialize(file);
                if (!read->second.bytes) logWarning(kTag, "Embedded font " + file + ": entry missing - skipped");
            } catch (const std::exception& error) {
                logWarning(kTag, "Embedded font " + file + ": unreadable - skipped (" + error.what() + ")");
            }
            if (read->second.bytes) read->second.sha = fontSha12(*read->second.bytes);
        }
        if (!read->second.bytes) continue;
        if (read->second.sha != face.sha) {
            logWarning(kTag, "Embedded font " + face.family + " " + face.face + ": sha mismatch - skipped");
            continue;
        }
        if (read->second.staged == kMaxFacesPerFontFile) {
            leftOut.push_back("Embedded font " + face.family + " " + face.face + ": " + file + " already serves " +
                              std::to_string(kMaxFacesPerFontFile) + " faces - skipped");
            logWarning(kTag, leftOut.back());
            continue;
        }
        ++read->second.staged;
        face.bytes = *read->second.bytes;
        faces.push_back(std::move(face));
    }
    return faces;
}

Task<std::function<bool(const std::string&)>> localFontFamilyTest(std::vector<EmbeddedFontFace> faces,
                                                                  const ArchiveFontServices& fonts) {
    std::set<std::string> local;
    for (const std::string& family : fonts.installedFamilies()) local.insert(lowered(family));
    bool allKnown = true;
    for (const EmbeddedFontFace& face : faces)
        allKnown = allKnown && (fonts.isBundledFamily(face.family) || local.contains(lowered(face.family)));
    if (allKnown) co_return [](const std::string&) { return true; };
    const std::vector<std::string> system = co_await fonts.systemFamilies();
    for (const std::string& family : system) local.insert(lowered(family));
    co_return [&fonts, local = std::move(local)](const std::string& family) {
        return fonts.isBundledFamily(family) || local.contains(lowered(family));
    };
}

}  // namespace vd
