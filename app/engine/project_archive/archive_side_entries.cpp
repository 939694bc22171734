/*
 * Moves what a project needs besides its layers into and out of the archive: user LUTs, user
 * patterns, a CMYK profile and EXIF bytes. The embed functions take bytes from the stores and add
 * entries, skipping ids of the wrong form and ids without bytes. The read functions pull LUTs and
 * patterns out of the archive, and the restore functions hand patterns and the profile to their
 * stores. Entry names are spelled out on both sides, so a change to one must be made to its
 * counterpart.
 */
#include "engine/project_archive/archive_side_entries.h"

#include "engine/image/decode/srgb_decode.h"
#include "engine/project_archive/archive_format_error.h"

#include <QDebug>

#include <openssl/sha.h>
#include <nlohmann/json.hpp>

#include <regex>
#include <set>

namespace vd {

namespace {

constexpr std::size_t kMaxProfileEmbedBytes = 16777216;
constexpr std::size_t kMaxExifEmbedBytes = 1048576;

// The id becomes part of an entry name, and this alphabet lets no slash or dot into it.
bool isUserLutId(const std::string& id) {
    static const std::regex pattern("^user_[A-Za-z0-9_-]{1,120}$");
    return std::regex_match(id, pattern);
}

bool isHexSha256(std::string_view text) {
    return text.size() == 64 && text.find_first_not_of("0123456789abcdef") == std::string_view::npos;
}

std::string sha256Hex(const std::string& bytes) {
    unsigned char digest[SHA256_DIGEST_LENGTH];
    SHA256(reinterpret_cast<const unsigned char*>(bytes.data()), bytes.size(), digest);
    static constexpr char kHex[] = "0123456789abcdef";
    std::string hex;
    for (unsigned char byte : digest) {
        hex += kHex[byte >> 4];
        hex += kHex[byte & 15];
    }
    return hex;
}

// Logged, and kept for the one who opens the project.
void leaveOut(std::vector<std::string>& leftOut, std::string why) {
    qWarning().noquote() << QString::fromStdString("[luts] " + why);
    leftOut.push_back(std::move(why));
}

// Whether the bytes decode to a picture a LUT may be, checked here on the loading worker; left out when not.
bool isLutPicture(const std::string& bytes, const std::string& id, std::vector<std::string>& leftOut) {
    // No colour conversion is asked for: the picture is decoded only to see whether that succeeds,
    // and the result is discarded.
    DecodeOptions options;
    options.maxPixels = kMaxLutPixels;
    options.convertToSrgb = false;
    try {
        // fromRawData does not copy, so the bytes must stay alive and unchanged during the decode.
        decodeImageSrgbSync(QByteArray::fromRawData(bytes.data(), qsizetype(bytes.size())), options);
        return true;
    } catch (const std::exception& error) {
        // A decode failure costs the project this one LUT, not the whole load.
        leaveOut(leftOut, "skipped the embedded LUT " + id + ": " + error.what());
        return false;
    }
}

}  // namespace

// Returns an object from id to display name, the shape readUserLuts expects under "userLuts". An
// id whose bytes are not found gets neither an entry nor a name.
Json embedUserLuts(ProjectArchive& archive, const std::vector<std::string>& lutIds, const UserLutSource& luts) {
    Json names = Json::object();
    std::set<std::string> handled;
    for (const std::string& id : lutIds) {
        // The form is tested first, so handled holds only well-formed ids and a repeated one adds
        // no second entry.
        if (!isUserLutId(id) || !handled.insert(id).second) continue;
        std::optional<std::string> bytes = luts.bytesFor(id);
        if (!bytes) continue;
        archive.add("user_luts/" + id + ".png", std::move(*bytes));
        names[id] = luts.nameFor(id).value_or(id);
    }
    return names;
}

void embedUserPatterns(ProjectArchive& archive, const std::vector<std::string>& references,
                       const UserPatternStore& patterns) {
    std::set<std::string> handled;
    for (const std::string& reference : references) {
        // The digest starts after the five characters of "user:"; an ordinary pattern name is
        // passed over.
        if (!reference.starts_with("user:") || !isHexSha256(std::string_view(reference).substr(5))) continue;
        if (!handled.insert(reference).second) continue;
        const std::string sha = reference.substr(5);
        // A pattern the store does not hold is passed over without a warning.
        if (std::optional<std::string> bytes = patterns.bytesFor(sha))
            archive.add("patterns/" + sha + ".png", std::move(*bytes));
    }
}

void embedCmykProfile(ProjectArchive& archive, const std::string& profileId, const CmykProfileStore& profiles) {
    // Other profile ids add nothing to the archive.
    if (!profileId.starts_with("user:")) return;
    std::optional<std::string> bytes = profiles.bytesFor(profileId);
    if (!bytes) return;
    // The cap is inclusive: a profile of exactly 16777216 bytes is still embedded. A larger one
    // does not stop the save.
    if (bytes->size() > kMaxProfileEmbedBytes) {
        qWarning().noquote() << QString::fromStdString("CMYK profile " + profileId + " is " +
                                                       std::to_string(bytes->size()) +
                                                       " bytes - over the 16777216-byte embed cap, so it is not "
                                                       "embedded and will open as missing on another machine");
        return;
    }
    archive.add("color_profiles/" + profileId.substr(5) + ".icc", std::move(*bytes));
}

void embedExif(ProjectArchive& archive, const std::string& exif) {
    if (exif.empty()) return;
    // Here too, a blob of exactly 1048576 bytes still goes in.
    if (exif.size() > kMaxExifEmbedBytes) {
        qWarning().noquote() << QString::fromStdString("Metadata EXIF blob is " + std::to_string(exif.size()) +
                                                       " bytes - over the 1048576-byte embed cap, so it is not "
                                                       "embedded and will be absent on reopen");
        return;
    }
    archive.add("metadata/exif.bin", exif);
}

// A manifest of the wrong shape refuses the whole archive, while a single bad LUT is only left
// out. A manifest without "userLuts" gives an empty list.
std::vector<EmbeddedUserLut> readUserLuts(ProjectArchiveReader& reader, const Json& manifest,
                                          std::vector<std::string>& leftOut) {
    std::vector<EmbeddedUserLut> luts;
    const auto found = manifest.find("userLuts");
    if (found == manifest.end()) return luts;
    if (!found->is_object()) refuseArchive("\"userLuts\" is not an object");
    for (auto it = found->begin(); it != found->end(); ++it) {
        // Tested before the id, so a value of the wrong type refuses the archive even under a key
        // that would be skipped.
        if (!it.value().is_string() && !it.value().is_null())
            refuseArchive("\"userLuts\" holds a value that is no name");
        if (!isUserLutId(it.key())) {
            leaveOut(leftOut, "skipped the embedded LUT \"" + it.key() + "\": not a user LUT id");
            continue;
        }
        std::optional<std::string> bytes = reader.materialize("user_luts/" + it.key() + ".png");
        // A listed id without an entry is skipped with no note; for a picture that does not
        // decode, isLutPicture has already added one.
        if (!bytes || !isLutPicture(*bytes, it.key(), leftOut)) continue;
        // A null name falls back to the id. The bytes are moved, so this must come after the check
        // that reads them.
        luts.push_back({std::move(*bytes), it.key(), it.value().is_null() ? it.key() : it.value().get<std::string>()});
    }
    return luts;
}

// Finds patterns by entry name alone, without the manifest. Whether the bytes match the digest is
// left to restoreUserPatterns.
std::vector<EmbeddedPattern> readUserPatterns(ProjectArchiveReader& reader) {
    std::vector<EmbeddedPattern> patterns;
    for (const ArchiveEntryInfo& entry : reader.entries()) {
        const std::string_view name = entry.name;
        // The lengths are those of "patterns/", the digest and ".png", 77 in all, so the substr
        // below takes exactly the digest.
        if (!name.starts_with("patterns/") || !name.ends_with(".png") || name.size() != 9 + 64 + 4) continue;
        const std::string_view sha = name.substr(9, 64);
        if (!isHexSha256(sha)) continue;
        if (std::optional<std::string> bytes = reader.materialize(name))
            patterns.push_back({std::move(*bytes), std::string(sha)});
    }
    return patterns;
}

void restoreUserPatterns(const std::vector<EmbeddedPattern>& patterns, UserPatternStore& store) {
    for (const EmbeddedPattern& pattern : patterns) {
        // Hashing again keeps altered bytes from entering the store under a digest that is not
        // theirs. A mismatch is logged and the other patterns still go in.
        if (sha256Hex(pattern.bytes) == pattern.sha) {
            store.put(pattern.sha, pattern.bytes);
        } else {
            qWarning().noquote() << QString::fromStdString("[patterns] skipped " + pattern.sha +
                                                           ": bytes do not match the name");
        }
    }
}

// Tries the archive's copy first, then what the store already holds, and marks the profile missing
// when neither serves.
void restoreCmykProfile(ProjectArchiveReader& reader, const std::string& profileId, CmykProfileStore& profiles) {
    if (!profileId.starts_with("user:")) return;
    const std::string hash = profileId.substr(5);
    std::optional<std::string> embedded;
    // A hash that would leave the folder names no entry this archive may hold.
    if (hash.find('/') == std::string::npos) embedded = reader.materialize("color_profiles/" + hash + ".icc");
    // An embedded copy the store does not accept falls through to the lookup below, as an absent
    // one does.
    if (embedded && profiles.registerEmbedded(profileId, *embedded)) return;
    if (!profiles.bytesFor(profileId)) profiles.markMissing(profileId);
}

}  // namespace vd
