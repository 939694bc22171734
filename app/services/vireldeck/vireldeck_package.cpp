/*
 * Assembles the outer zip of a project file and takes one apart again. Both writers share one list
 * of entries, so the zip in memory and the one sent to a descriptor have the same content. For
 * reading, a constructor opens the archive and runs check(), which throws before the object
 * exists; the later methods therefore rely on a project entry being present and on well-formed
 * media names. extractMedia then puts the media on disk, and resolveVireldeckMedia swaps the
 * references in the settings for the resulting files.
 */
#include "services/vireldeck/vireldeck_package.h"

#include "core/utils/file_name_sanitizer.h"
#include "framework/io/outside_file.h"
#include "framework/logging/log.h"
#include "framework/values/json_nesting.h"
#include "engine/project_archive/project_archive.h"
#include "engine/project_archive/project_archive_encoder.h"
#include "engine/project_archive/project_archive_reader.h"
#include "engine/project_archive/project_file_writer.h"
#include "engine/project_archive/archive_format_error.h"
#include "services/vireldeck/vireldeck_extracted_media.h"
#include "services/vireldeck/vireldeck_file_exception.h"
#include "services/vireldeck/vireldeck_media.h"

#include <sys/stat.h>
#include <unistd.h>

#include <QCryptographicHash>

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <system_error>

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
        // The depth is judged on the text, before the parser builds anything from it. A missing
        // text counts as empty, which does not parse and so ends as broken too.
        if (!jsonNestingWithin(text.value_or(""), kMaxManifestNesting))
            throw std::invalid_argument("nested deeper than " + std::to_string(kMaxManifestNesting) + " levels");
        manifest = Json::parse(text.value_or(""));
    } catch (const std::exception& error) {
        throw broken(std::string("manifest: ") + error.what());
    }
    // The object test must come first, because value() throws on other JSON types. A missing
    // format reads as null and fails the comparison; a version of "1" or 1.5 is refused as no
    // integer.
    if (!manifest.is_object() || manifest.value("format", Json()) != "vireldeck" || !manifest.contains("version") ||
        !manifest["version"].is_number_integer())
        throw broken("manifest");
    // Version 1 passes; version 2 gets its own problem, so the user is told to update rather than
    // that the file is damaged.
    if (manifest["version"].get<std::int64_t>() > 1) throw VireldeckFileException(VireldeckFileProblem::newerVersion);
    return manifest;
}

// The names the manifest records for the media it holds; anything else in it is ignored.
std::map<std::string, std::string> manifestMediaNames(const Json& manifest) {
    std::map<std::string, std::string> names;
    const auto media = manifest.find("media");
    if (media == manifest.end() || !media->is_object()) return names;
    // A malformed token or a name that is no string is skipped without refusing the file; the
    // medium concerned is then stored under its token.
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
    // The name comes from the file, so it is cut to its last segment before it is cleaned:
    // "../../clip.mp4" goes in as "clip.mp4".
    const std::string safe = sanitizeFileNameOrEmpty(vireldeckFileNameOf(*name));
    // The first 40 characters are the digest without the extension, so the same bytes under ".jpg"
    // and ".jpeg" share one folder.
    const fs::path folder = mediaDirectory / token.substr(0, 40);
    std::error_code error;
    if (safe.empty() || (fs::exists(folder, error) && !fs::is_directory(folder, error))) return flat;
    return pathInsideFolder(folder, safe).value_or(flat);
}

void writeAll(int fd, std::string_view bytes, const fs::path& path) {
    // A write may take fewer bytes than offered: of 4096 bytes with 1000 taken, the next turn
    // offers the remaining 3096.
    while (!bytes.empty()) {
        const ssize_t wrote = ::write(fd, bytes.data(), bytes.size());
        if (wrote < 0 && errno == EINTR) continue;
        // Writing nothing counts as an input/output error, so the loop cannot spin. The errno
        // travels in the exception, where isDiskFull looks for it.
        if (wrote <= 0)
            throw std::system_error(wrote < 0 ? errno : EIO, std::generic_category(), "cannot write " + path.string());
        bytes.remove_prefix(static_cast<std::size_t>(wrote));
    }
}

// Streams one medium into a file in the media folder, hashing it on the way, and renames it to
// its final name only when the bytes earn the name. Answers the file held, or -1 when the bytes
// do not earn it; nothing is left then, nor when it throws.
int streamMedium(ProjectArchiveReader& reader, const std::string& name, const std::string& token,
                 const fs::path& mediaDirectory, const fs::path& target) {
    // The part file lies in the media folder because a rename cannot cross file systems.
    const fs::path part = mediaDirectory / (token + ".part");
    // Stands before the try block: if it throws, there is no descriptor to close yet.
    const int fd = createExtractedMedium(part);
    // Runs on each way out except success, where the open descriptor passes to the caller.
    const auto discard = [&] {
        ::close(fd);
        deleteQuietly(part);
    };
    QCryptographicHash digest(QCryptographicHash::Sha1);
    try {
        reader.stream(name, [&](std::string_view piece) {
            digest.addData(QByteArrayView(piece.data(), qsizetype(piece.size())));
            writeAll(fd, piece, part);
        });
        // A medium is planted only under the name its bytes earn.
        if (digest.result().toHex().toStdString() != token.substr(0, 40)) {
            discard();
            logWarning("vireldeck open", "media " + token + " does not match its content - left out");
            return -1;
        }
        // The folder is made only once the digest matches, so a medium that is left out does not
        // leave an empty folder behind.
        fs::create_directories(target.parent_path());
        // The descriptor refers to the file, not to its name, and stays usable after the rename.
        fs::rename(part, target);
    } catch (const TessarynFormatException& error) {
        // A refusal by the archive's checks becomes broken. Other errors are passed on unchanged
        // below, so that extractMedia can still recognise a full disk.
        discard();
        throw broken(error.what());
    } catch (...) {
        discard();
        throw;
    }
    return fd;
}

// A size in the unit a person reads it in.
std::string sizeText(std::int64_t bytes) {
    constexpr double kKilo = 1024.0;
    const double size = static_cast<double>(bytes);
    char text[32];
    if (size >= kKilo * kKilo * kKilo)
        std::snprintf(text, sizeof text, "%.1f GB", size / (kKilo * kKilo * kKilo));
    else if (size >= kKilo * kKilo)
        std::snprintf(text, sizeof text, "%.1f MB", size / (kKilo * kKilo));
    else
        std::snprintf(text, sizeof text, "%.0f KB", std::ceil(size / kKilo));
    // 1,572,864 bytes read "1.5 MB". Kilobytes are rounded up, so a single byte reads "1 KB" and
    // not "0 KB".
    return text;
}

// A full disk or a spent quota, as the file system or the library says it.
bool isDiskFull(const std::system_error& error) {
    const std::error_code& code = error.code();
    // The number is an errno only in these two categories; in another one the same value means
    // something else.
    const bool errnoCode = code.category() == std::generic_category() || code.category() == std::system_category();
    return errnoCode && (code.value() == ENOSPC || code.value() == EDQUOT);
}

}  // namespace

namespace {

std::vector<ArchiveEntry> packageEntries(const std::string& projectBytes,
                                         const std::vector<VireldeckMediaEntry>& media) {
    Json names = Json::object();
    // Names are keyed by token, while the loop below adds an entry per element, so the caller must
    // pass each token once.
    for (const VireldeckMediaEntry& entry : media) names[entry.token] = entry.fileName;
    Json manifest = Json::object();
    // checkManifest demands exactly this format and refuses a version above 1, so these values and
    // that check have to change together.
    manifest["format"] = "vireldeck";
    manifest["version"] = 1;
    manifest["media"] = std::move(names);

    std::vector<ArchiveEntry> entries;
    entries.push_back({kManifest, manifest.dump(), ArchiveCompression::stored});
    entries.push_back({kProject, projectBytes, ArchiveCompression::stored});
    // When file is set, bytes is ignored and the digest part of the token goes along for the check
    // during writing. Otherwise the bytes are carried in the entry and the digest stays empty.
    for (const VireldeckMediaEntry& entry : media)
        // A streamed medium is written only with the bytes its token was hashed from.
        entries.push_back({std::string(kMediaFolder) + entry.token, entry.file ? std::string() : entry.bytes,
                           ArchiveCompression::stored, entry.file, entry.file ? entry.token.substr(0, 40) : ""});
    return entries;
}

}  // namespace

std::string writeVireldeckPackage(const std::string& projectBytes, const std::vector<VireldeckMediaEntry>& media) {
    // The whole zip is held in memory here; for large media the variant writing to a descriptor
    // avoids that.
    return encodeProjectArchiveSync(packageEntries(projectBytes, media));
}

void writeVireldeckPackageTo(int fd, const std::string& projectBytes, const std::vector<VireldeckMediaEntry>& media,
                             const std::function<void(double fraction)>& progress) {
    encodeProjectArchiveTo(fd, packageEntries(projectBytes, media), progress);
}

const VireldeckPackageLimits& VireldeckPackageLimits::standard() {
    static const VireldeckPackageLimits limits;
    return limits;
}

VireldeckPackage::VireldeckPackage(std::string bytes, const VireldeckPackageLimits& limits) : _limits(limits) {
    // Looked at before bytes is moved into the reader, after which it must not be read.
    if (!bytes.starts_with("PK")) throw broken("not a zip archive");
    try {
        // The outer zip obeys the same limits as an editor project, and the package's besides.
        _reader = std::make_unique<ProjectArchiveReader>(std::move(bytes), _limits.archive);
    } catch (const std::exception& error) {
        throw broken(error.what());
    }
    check();
}

VireldeckPackage::VireldeckPackage(const OutsideFile& file, const VireldeckPackageLimits& limits) : _limits(limits) {
    char signature[2] = {};
    // A file of fewer than two bytes, a failed read and a short read are all reported as not a
    // zip.
    if (file.size() < 2 || ::pread(file.fd(), signature, 2, 0) != 2 || std::string_view(signature, 2) != "PK")
        throw broken("not a zip archive");
    try {
        _reader = std::make_unique<ProjectArchiveReader>(file, _limits.archive);
    } catch (const std::exception& error) {
        throw broken(error.what());
    }
    check();
}

// Defined here because the header only declares ProjectArchiveReader, and the unique_ptr needs the
// full type to delete it.
VireldeckPackage::~VireldeckPackage() = default;

void VireldeckPackage::check() {
    if (!_reader->contains(kManifest)) {
        // Without our manifest, a "manifest.json" marks an editor project, which gets a message of
        // its own; any other zip is broken.
        if (_reader->contains("manifest.json")) throw VireldeckFileException(VireldeckFileProblem::tessarynFile);
        throw broken();
    }
    // Must precede checkManifest, which is the first step to unpack an entry: the sizes are judged
    // before that.
    checkLimits();
    _names = manifestMediaNames(checkManifest(*_reader));
    if (!_reader->contains(kProject)) throw broken("no project");
    for (const ArchiveEntryInfo& entry : _reader->entries()) {
        // Entries outside the media folder are passed over, so an unknown extra one does not
        // refuse the file.
        if (entry.isDirectory || !entry.name.starts_with(kMediaFolder)) continue;
        // One bad name refuses the whole file. What passes is used later as a path below the media
        // folder, and extractMedia and mediaTokens cut the prefix off without testing again.
        if (!isVireldeckMediaToken(std::string_view(entry.name).substr(kMediaFolder.size())))
            throw broken("media name " + entry.name);
        _mediaNames.push_back(entry.name);
    }
}

// By the directory, before anything is inflated; each size is within its entry's cap already, so
// the sum cannot overflow.
void VireldeckPackage::checkLimits() const {
    std::int64_t unpacked = 0;
    std::int64_t media = 0;
    for (const ArchiveEntryInfo& entry : _reader->entries()) {
        unpacked += entry.declaredSize;
        if (!entry.isDirectory && entry.name.starts_with(kMediaFolder)) ++media;
    }
    const auto tooLarge = [](std::string detail) {
        return VireldeckFileException(VireldeckFileProblem::tooLarge, std::move(detail));
    };
    // The limit itself is allowed: with the standard limits 64 media pass and 65 are refused.
    if (media > _limits.maxMediaEntries)
        throw tooLarge("it holds " + std::to_string(media) + " media, more than the " +
                       std::to_string(_limits.maxMediaEntries) + " a project may hold");
    if (unpacked > _limits.archive.maxTotalBytes)
        throw tooLarge("it unpacks to " + std::to_string(unpacked) + " bytes, more than the " +
                       std::to_string(_limits.archive.maxTotalBytes) + " bytes (" +
                       sizeText(_limits.archive.maxTotalBytes) + ") a project may unpack to");
    // Entries up to inflationFreeBytes are exempt. Beyond it, 33,554,432 bytes stored in 300,000
    // give a factor of 111 and are refused; stored in 335,000 they give 100 and pass, since the
    // division drops the fraction. The lower bound of 1 prevents a division by zero.
    for (const ArchiveEntryInfo& entry : _reader->entries())
        if (entry.name.starts_with(kMediaFolder) && entry.declaredSize > _limits.inflationFreeBytes &&
            entry.declaredSize / std::max<std::int64_t>(entry.storedSize, 1) > _limits.maxMediaInflation)
            throw tooLarge("its medium " + entry.name + " unpacks from " + sizeText(entry.storedSize) + " to " +
                           sizeText(entry.declaredSize) + ", more than the " +
                           std::to_string(_limits.maxMediaInflation) + " times a medium may grow");
    // An oversized manifest is reported as broken, not as tooLarge, since it says nothing about
    // the size of the project.
    if (declaredSize(kManifest) > _limits.archive.maxManifestBytes)
        throw broken("manifest: larger than " + std::to_string(_limits.archive.maxManifestBytes) + " bytes");
}

std::int64_t VireldeckPackage::declaredSize(const std::string& name) const {
    for (const ArchiveEntryInfo& entry : _reader->entries())
        if (entry.name == name) return entry.declaredSize;
    // An unknown name counts as 0 bytes; the callers here ask for names already found in the
    // archive.
    return 0;
}

std::string VireldeckPackage::readProject() {
    try {
        // check() has made sure that the entry exists, so the empty fallback is not the usual
        // answer for a project.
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

std::shared_ptr<VireldeckExtractedMedia> VireldeckPackage::extractMedia(
    const fs::path& mediaDirectory, const std::optional<std::set<std::string>>& only) {
    try {
        // The folder must exist before its free space is asked for and before part files are
        // created in it.
        fs::create_directories(mediaDirectory);
        // The media the folder holds already are held at once, so no sweep takes them meanwhile.
        auto extracted = std::make_shared<VireldeckExtractedMedia>();
        struct Lacking {
            std::string name, token;
            fs::path target;
        };
        // The work takes two passes: the first holds what is present and adds up what is lacking,
        // the second writes. That way a shortage of space is found before the first medium is
        // written.
        std::vector<Lacking> lacking;
        std::int64_t needed = 0;
        for (const std::string& name : _mediaNames) {
            const std::string token = name.substr(kMediaFolder.size());
            if (only && !only->contains(token)) continue;
            const auto recorded = _names.find(token);
            const fs::path target =
                mediaTarget(mediaDirectory, token, recorded == _names.end() ? nullptr : &recorded->second);
            // The declared size is passed along so that a file of another length is not taken for
            // this medium. A negative answer puts it on the list to be written.
            const int held = holdPresentMedium(target, declaredSize(name));
            if (held >= 0) {
                extracted->add(token, target, held);
                continue;
            }
            lacking.push_back({name, token, target});
            needed += declaredSize(name);
        }
        // With nothing to write the disk is not asked, so a project whose media are all present
        // opens even on a full disk.
        const std::int64_t free = needed > 0 ? freeBytesAt(mediaDirectory) : 0;
        // With 40 MiB free and 32 MiB kept, 8 MiB may be used, so media of 10 MiB are refused. If
        // less is free than is kept, the right side is negative and anything needed is too much.
        if (needed > 0 && needed > free - _limits.keptFreeBytes)
            throw VireldeckFileException(VireldeckFileProblem::noSpace,
                                         "its media need " + sizeText(needed) + " and the disk of " +
                                             mediaDirectory.string() + " has " + sizeText(free) +
                                             " free, of which " + sizeText(_limits.keptFreeBytes) + " stay free");
        for (const Lacking& medium : lacking) {
            // A medium without a recorded name whose token is the digest folder of another.
            struct stat taken {};
            // Tested just before writing, because an earlier turn of this loop may have created
            // that folder. lstat looks at the name itself and does not follow a link.
            if (::lstat(medium.target.c_str(), &taken) == 0 && S_ISDIR(taken.st_mode)) {
                logWarning("vireldeck open", "media " + medium.token + " would replace a folder - left out");
                continue;
            }
            // A medium whose bytes do not match gives -1 and is left out; the remaining ones are
            // still extracted.
            const int held = streamMedium(*_reader, medium.name, medium.token, mediaDirectory, medium.target);
            if (held >= 0) extracted->add(medium.token, medium.target, held);
        }
        return extracted;
    } catch (const std::system_error& error) {
        // A disk that filled meanwhile says so, as one that was full to begin with does.
        if (isDiskFull(error)) throw VireldeckFileException(VireldeckFileProblem::noSpace, error.what());
        throw;
    }
}

Json resolveVireldeckMedia(const Json& appIconSection, const std::map<std::string, fs::path>& files) {
    return mapVireldeckMedia(appIconSection, [&files](const std::string& value) {
        if (!value.starts_with(kVireldeckMediaPrefix)) return value;
        const auto file = files.find(value.substr(kVireldeckMediaPrefix.size()));
        // A reference without a file keeps its "media:" form, so it can still be told from a path.
        // Values without the prefix were returned unchanged above.
        return file == files.end() ? value : file->second.string();
    });
}

}  // namespace vd
