/*
 * Reads an ICC profile's header, tag table and description into an object that owns its bytes.
 * Both parsing and hashing begin with strip, so tag offsets and hashes refer to the profile
 * without its two-byte prefix. Parsing checks the size of the whole table and then the range of
 * each tag before storing anything, and the description is looked up last through the finished tag
 * map. A description that cannot be read leaves an empty string and does not reject the profile.
 */
#include "engine/color/icc/icc_profile.h"

#include "engine/color/icc/icc_bytes.h"

#include <QString>

#include <cstdio>

namespace vd {
namespace {

constexpr uint32_t kMaxTags = 256;

bool holdsSignature(std::string_view bytes, uint64_t position) {
    // The range is tested first because substr throws when its position lies past the end.
    return icc::fits(bytes, position, 4) && bytes.substr(position, 4) == "acsp";
}

std::string latin1(std::string_view bytes) {
    // Each byte is one character (code points 0–255), kept as UTF-8.
    return QString::fromLatin1(bytes.data(), static_cast<qsizetype>(bytes.size())).toStdString();
}

std::string trimmed(const QString& text) {
    return text.trimmed().toStdString();
}

std::string textDescription(std::string_view bytes, const IccTag& entry) {
    const std::optional<uint32_t> count = icc::be32(bytes, entry.offset + 8);
    // The count includes the closing NUL, which is why one byte less is taken below. A count of
    // zero has to stop here, or the subtraction would wrap round to a huge length.
    if (!count || *count == 0 || !icc::fits(bytes, entry.offset + 12, *count)) return {};
    return trimmed(QString::fromStdString(latin1(bytes.substr(entry.offset + 12, *count - 1))));
}

std::string localisedDescription(std::string_view bytes, const IccTag& entry) {
    // Only the first record is used: its byte length is at 20 and its text offset, counted from
    // the start of the tag, at 24.
    const std::optional<uint32_t> length = icc::be32(bytes, entry.offset + 20);
    const std::optional<uint32_t> place = icc::be32(bytes, entry.offset + 24);
    if (!length || !place || !icc::fits(bytes, entry.offset + *place, *length)) return {};
    const uint64_t start = entry.offset + *place;
    std::u16string units;
    // The text is big-endian UTF-16. An odd last byte is ignored: a length of 5 reads the pairs at
    // 0 and 2 and then stops.
    for (uint64_t k = 0; k + 1 < *length; k += 2) units.push_back(*icc::be16(bytes, start + k));
    return trimmed(QString::fromStdU16String(units));
}

std::string readDescription(std::string_view bytes, const std::optional<IccTag>& entry) {
    if (!entry) return {};
    const std::optional<std::string> type = icc::signature(bytes, entry->offset);
    // The size limits make sure the tag itself holds the fields read next: the count at 8 to 11
    // here, one whole record up to byte 27 for the other type.
    if (type == "desc" && entry->size >= 12) return textDescription(bytes, *entry);
    if (type == "mluc" && entry->size >= 28) return localisedDescription(bytes, *entry);
    return {};
}

}  // namespace

std::optional<std::string_view> IccProfile::strip(std::string_view bytes) {
    // The prefix is dropped only when the signature is missing at 36, so a profile that already
    // starts correctly is not shifted. The result is a view into the caller's bytes and lives no
    // longer than they do.
    if (!holdsSignature(bytes, 36) && holdsSignature(bytes, 38)) bytes.remove_prefix(2);
    if (bytes.size() <= 131 || !holdsSignature(bytes, 36)) return std::nullopt;
    return bytes;
}

std::optional<IccProfile> IccProfile::parse(std::string_view input) {
    const std::optional<std::string_view> stripped = strip(input);
    if (!stripped) return std::nullopt;
    const std::string_view bytes = *stripped;
    // strip has ensured at least 132 bytes, so the four bytes at 128 exist and the value can be
    // taken without a test.
    const uint32_t count = *icc::be32(bytes, 128);
    // With the whole table known to fit, the reads of each 12-byte row below cannot come back
    // empty.
    if (count > kMaxTags || bytes.size() < 132 + 12 * uint64_t{count}) return std::nullopt;
    IccProfile profile;
    for (uint32_t i = 0; i < count; ++i) {
        const uint64_t row = 132 + 12 * uint64_t{i};
        const IccTag tag{*icc::be32(bytes, row + 4), *icc::be32(bytes, row + 8)};
        if (tag.size < 8 || !icc::fits(bytes, tag.offset, tag.size)) return std::nullopt;
        std::string signature = latin1(bytes.substr(row, 4));
        bool replaced = false;
        // A linear search for each tag is affordable because the table holds at most 256.
        for (auto& [known, place] : profile._tags)
            if (known == signature) {
                place = tag;
                replaced = true;
            }
        if (!replaced) profile._tags.emplace_back(std::move(signature), tag);
    }
    // The copy is taken from the stripped bytes, as the stored offsets count from their start.
    profile._bytes = std::string(bytes);
    profile._colorSpace = latin1(bytes.substr(16, 4));
    profile._pcs = latin1(bytes.substr(20, 4));
    profile._description = readDescription(bytes, profile.tag("desc"));
    return profile;
}

std::optional<IccTag> IccProfile::tag(std::string_view signature) const {
    for (const auto& [known, place] : _tags)
        if (known == signature) return place;
    return std::nullopt;
}

std::string iccContentHash(std::string_view bytes) {
    const std::string_view hashed = IccProfile::strip(bytes).value_or(bytes);
    uint64_t hash = 0xcbf29ce484222325ULL;
    for (const char byte : hashed) {
        // The cast keeps bytes from 0x80 up from being sign-extended where char is signed, which
        // would alter the upper bits of the hash.
        hash ^= static_cast<uint8_t>(byte);
        hash *= 0x100000001b3ULL;
    }
    // Sixteen digits and the closing NUL; the format pads with zeros so that the length is
    // constant.
    char digits[17];
    std::snprintf(digits, sizeof digits, "%016llx", static_cast<unsigned long long>(hash));
    return digits;
}

}  // namespace vd
