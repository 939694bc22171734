#include "services/fonts/sources/embedded_font_registry.h"

#include "core/fonts/font_face_registration.h"
#include "core/fonts/font_file_tables.h"
#include "framework/logging/log.h"
#include "services/fonts/sources/font_family_key.h"
#include "services/project/service/archive_fonts.h"

#include <QByteArray>
#include <QString>

namespace vd {
namespace {

constexpr std::string_view kEmbeddedTag = "[fonts]";

std::string subject(const EmbeddedFontFace& face) {
    return "Embedded font " + face.family + " " + face.face;
}

}  // namespace

EmbeddedFontRegistry& EmbeddedFontRegistry::instance() {
    static EmbeddedFontRegistry registry;
    return registry;
}

void EmbeddedFontRegistry::registerFaces(const std::vector<EmbeddedFontFace>& faces,
                                         const std::function<bool(const std::string&)>& isLocalFamily) {
    for (const EmbeddedFontFace& face : faces) {
        if (!permitted(face)) continue;
        const std::string family = fontFamilyKey(face.family);
        const std::string key = family + "|" + face.face;
        if (!firstCopy(face, key)) continue;
        if (!isLocalFamily(face.family) && !_loaded.contains(family + "|" + face.sha)) {
            if (!load(face)) continue;
            _loaded.insert(family + "|" + face.sha);
        }
        _bytes[family][face.face] = face.bytes;
        _shas[key] = face.sha;
    }
}

std::optional<std::string> EmbeddedFontRegistry::recordedBytes(const std::string& family,
                                                               const std::string& face) const {
    const auto faces = _bytes.find(fontFamilyKey(family));
    if (faces == _bytes.end()) return std::nullopt;
    const auto found = faces->second.find(face);
    if (found == faces->second.end()) return std::nullopt;
    return found->second;
}

bool EmbeddedFontRegistry::permitted(const EmbeddedFontFace& face) const {
    const std::optional<int64_t> read = readFsType(face.bytes);
    if (fsTypeAllowsEmbedding(face.fsType) && read && fsTypeAllowsEmbedding(*read)) return true;
    logWarning(kEmbeddedTag, subject(face) + ": embedding not permitted (fsType " + std::to_string(face.fsType) + "/" +
                         (read ? std::to_string(*read) : std::string("null")) + ") - skipped");
    return false;
}

bool EmbeddedFontRegistry::firstCopy(const EmbeddedFontFace& face, const std::string& key) {
    const auto family = _bytes.find(fontFamilyKey(face.family));
    if (family == _bytes.end()) return true;
    const auto held = family->second.find(face.face);
    if (held == family->second.end()) return true;
    if (shaOf(key, held->second) != face.sha)
        logWarning(kEmbeddedTag, subject(face) + ": a different copy (" + face.sha +
                             ") is already in use this session - kept the first");
    return false;
}

bool EmbeddedFontRegistry::load(const EmbeddedFontFace& face) {
    std::string error;
    if (int64_t(face.bytes.size()) > kMaxRegisteredFontBytes) {
        error = std::to_string(face.bytes.size()) + " bytes is over the 32 MiB limit";
    } else {
        try {
            checkSfntDirectory(face.bytes);
            const QByteArray bytes(face.bytes.data(), qsizetype(face.bytes.size()));
            if (!registerFontFace(QString::fromStdString(face.family), bytes))
                error = "the font loader could not read the face";
        } catch (const FontFormatError& failure) {
            error = failure.what();
        }
    }
    if (error.empty()) return true;
    logWarning(kEmbeddedTag, subject(face) + ": engine refused it - skipped (" + error + ")");
    return false;
}

std::string EmbeddedFontRegistry::shaOf(const std::string& key, const std::string& bytes) {
    const auto found = _shas.find(key);
    if (found != _shas.end()) return found->second;
    return _shas[key] = fontSha12(bytes);
}

}  // namespace vd
