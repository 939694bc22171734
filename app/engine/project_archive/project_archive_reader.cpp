/*
 * Opens a zip from memory or from a file, checks it against the policy and hands out its entries
 * by name. Both constructors parse and validate the central directory before libzip sees the data,
 * then share open(), which records the entries in libzip's own index order. Reads go through
 * stream(), which charges a budget shared by the whole reader; materialize() collects its pieces
 * and loadAsset() caches the result. A source that is no zip leaves a reader without entries,
 * which openProjectArchive() reports as a missing manifest.
 */
#include "engine/project_archive/project_archive_reader.h"

#include "framework/io/outside_file.h"
#include "framework/values/json_nesting.h"
#include "engine/project_archive/archive_format_error.h"

#include <unistd.h>
#include <zip.h>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <cerrno>
#include <cstdio>

namespace vd {

namespace {

// Returns a copy, because the text belongs to the error and is gone after zip_error_fini; callers
// take it first.
std::string zipErrorText(zip_error_t* error) {
    return zip_error_strerror(error);
}

// The end record, the longest comment and the zip64 locator: where a directory's end lies.
constexpr std::int64_t kTailBytes = 22 + 65535 + 20;
// Far past what the policy's entry count can need; a directory claimed larger is not read.
constexpr std::int64_t kMaxDirectoryBytes = 64 * 1024 * 1024;
// The most memory set aside for an entry before its bytes arrive.
constexpr std::int64_t kMaxReservedEntryBytes = 64 * 1024 * 1024;

// Reads exactly count bytes or refuses the archive; a file that ends early counts as a failure.
// pread takes its own offset, so the descriptor's position is neither used nor moved.
std::string readRange(const OutsideFile& file, std::int64_t offset, std::int64_t count) {
    std::string bytes(static_cast<std::size_t>(count), '\0');
    std::size_t at = 0;
    while (at < bytes.size()) {
        const ssize_t got = ::pread(file.fd(), bytes.data() + at, bytes.size() - at, static_cast<off_t>(offset + static_cast<std::int64_t>(at)));
        // A signal interrupted the read before it delivered anything; try the same range again.
        if (got < 0 && errno == EINTR) continue;
        if (got <= 0) refuseArchive("cannot read " + file.resolved().string());
        at += static_cast<std::size_t>(got);
    }
    return bytes;
}

// The directory from the file's tail, read once more from where the directory starts when that
// lies before the tail.
ZipCentralDirectory directoryOf(const OutsideFile& file) {
    // For a file of 1,000,000 bytes the tail starts at 934,423. If the directory found there
    // starts at 900,000, the second read covers the last 100,000 bytes. A file no longer than the
    // tail is read whole at once, so it never needs a second read.
    const std::int64_t size = file.size();
    std::int64_t base = std::max<std::int64_t>(0, size - kTailBytes);
    ZipCentralDirectory directory = ZipCentralDirectory::read(readRange(file, base, size - base), std::uint64_t(base));
    // Clamped before the cast, since a huge unsigned offset would turn negative and pass the start
    // < base test below.
    const auto start = static_cast<std::int64_t>(std::min<std::uint64_t>(directory.directoryStart, INT64_MAX));
    // When the claimed directory is too large, the result of the first read is returned and left
    // to the policy.
    if (directory.hasEndRecord && start < base && size - start <= kMaxDirectoryBytes) {
        base = start;
        directory = ZipCentralDirectory::read(readRange(file, base, size - base), std::uint64_t(base));
    }
    return directory;
}

}  // namespace

// Owns the libzip handle. It stays null when the source is no zip, and zip_discard closes it
// without writing. As a member it is also released when a constructor throws halfway through the
// entries.
struct ProjectArchiveReader::Zip {
    zip_t* archive = nullptr;
    ~Zip() {
        if (archive) zip_discard(archive);
    }
};

ProjectArchiveReader::ProjectArchiveReader(std::string bytes, const TessarynArchivePolicy& policy)
    : _bytes(std::move(bytes)), _policy(policy), _zip(std::make_unique<Zip>()), _budget(policy.maxTotalBytes) {
    const ZipCentralDirectory directory = ZipCentralDirectory::read(_bytes);
    _policy.validateDirectory(directory);
    // No end record means no zip: the reader stays empty, and lookups find nothing instead of
    // failing.
    if (!directory.hasEndRecord) return;

    zip_error_t error;
    zip_error_init(&error);
    // The 0 tells libzip not to free the buffer. It reads _bytes in place, so the string must stay
    // unchanged while the archive is open.
    zip_source_t* source = zip_source_buffer_create(_bytes.data(), _bytes.size(), 0, &error);
    if (!source) {
        const std::string text = zipErrorText(&error);
        zip_error_fini(&error);
        refuseArchive(text);
    }
    zip_error_fini(&error);
    open(source);
}

ProjectArchiveReader::ProjectArchiveReader(const OutsideFile& file, const TessarynArchivePolicy& policy)
    : _policy(policy), _zip(std::make_unique<Zip>()), _budget(policy.maxTotalBytes) {
    const ZipCentralDirectory directory = directoryOf(file);
    _policy.validateDirectory(directory);
    if (!directory.hasEndRecord) return;

    // The zip reads through a descriptor of its own, closed with it.
    const int fd = ::dup(file.fd());
    // A duplicated descriptor shares its file position with the original, so reads by the zip move
    // both. Other readers of this file need explicit offsets, as in readRange.
    FILE* stream = fd >= 0 ? ::fdopen(fd, "rb") : nullptr;
    if (!stream) {
        if (fd >= 0) ::close(fd);
        refuseArchive("cannot read " + file.resolved().string());
    }
    zip_error_t error;
    zip_error_init(&error);
    // From offset 0 to the end of the file. Once created, the source owns the stream; until then
    // it must be closed here, which closes the duplicate too.
    zip_source_t* source = zip_source_filep_create(stream, 0, -1, &error);
    if (!source) {
        std::fclose(stream);
        const std::string text = zipErrorText(&error);
        zip_error_fini(&error);
        refuseArchive(text);
    }
    zip_error_fini(&error);
    open(source);
}

// Takes over the source: a successful open passes it to the archive, a failed one leaves it to be
// freed here.
void ProjectArchiveReader::open(void* from) {
    auto* source = static_cast<zip_source_t*>(from);
    zip_error_t error;
    zip_error_init(&error);
    _zip->archive = zip_open_from_source(source, ZIP_RDONLY, &error);
    if (!_zip->archive) {
        const int code = zip_error_code_zip(&error);
        const std::string text = zipErrorText(&error);
        zip_error_fini(&error);
        zip_source_free(source);
        // Treated like a missing end record: the reader stays empty.
        if (code == ZIP_ER_NOZIP) return;
        refuseArchive(text);
    }
    zip_error_fini(&error);

    const zip_int64_t count = zip_get_num_entries(_zip->archive, 0);
    // Checked before the count sizes the reservation below.
    _policy.validateEntryCount(count);
    _entries.reserve(static_cast<std::size_t>(count));
    for (zip_int64_t index = 0; index < count; ++index) {
        zip_stat_t stat;
        zip_stat_init(&stat);
        // Raw names come as the stored bytes, without conversion, so lookups and the duplicate
        // check compare byte for byte.
        if (zip_stat_index(_zip->archive, static_cast<zip_uint64_t>(index), ZIP_FL_ENC_RAW, &stat) != 0 ||
            !(stat.valid & ZIP_STAT_NAME) || !(stat.valid & ZIP_STAT_SIZE))
            refuseArchive(zip_strerror(_zip->archive));
        ArchiveEntryInfo info;
        info.name = stat.name;
        // The position stored is the size before push_back, which equals the libzip index because
        // no entry is skipped. stream() relies on that equality to open the right entry.
        if (!_indexByName.emplace(info.name, _entries.size()).second)
            refuseArchive("duplicate archive entry \"" + info.name + "\"");
        zip_uint8_t system = 0;
        zip_uint32_t attributes = 0;
        zip_file_get_external_attributes(_zip->archive, static_cast<zip_uint64_t>(index), 0, &system, &attributes);
        // Unix keeps the file mode in the upper 16 bits. A symbolic link with mode 0xA1FF gives
        // 0xA000 after masking; a regular file with 0x81A4 gives 0x8000.
        const bool link = system == ZIP_OPSYS_UNIX && ((attributes >> 16) & 0xF000) == 0xA000;
        // Sizes beyond the signed range are clamped, as a plain cast would make them negative and
        // defeat comparisons with an upper limit.
        info.declaredSize =
            stat.size > static_cast<zip_uint64_t>(INT64_MAX) ? INT64_MAX : static_cast<std::int64_t>(stat.size);
        info.storedSize = !(stat.valid & ZIP_STAT_COMP_SIZE) ? info.declaredSize
                          : stat.comp_size > static_cast<zip_uint64_t>(INT64_MAX)
                              ? INT64_MAX
                              : static_cast<std::int64_t>(stat.comp_size);
        info.isDirectory = !info.name.empty() && info.name.back() == '/';
        _policy.validateEntry(link, info.name, info.declaredSize);
        _entries.push_back(std::move(info));
    }
}

// Defined here because destroying the unique_ptr needs the complete Zip type.
ProjectArchiveReader::~ProjectArchiveReader() = default;

bool ProjectArchiveReader::contains(std::string_view name) const {
    return _indexByName.find(name) != _indexByName.end();
}

// Answers nullopt for an unknown name and an empty string for an entry without data.
std::optional<std::string> ProjectArchiveReader::materialize(std::string_view name) {
    // Sized for the declared length (which the policy has bounded) up to a cap a lie cannot
    // stretch, so that a large entry is read straight into place rather than regrown.
    const auto entry = _indexByName.find(name);
    const std::int64_t expected =
        entry == _indexByName.end() ? 0 : std::min(_entries[entry->second].declaredSize, kMaxReservedEntryBytes);
    std::optional<std::string> bytes;
    const bool found = stream(name, [&bytes, expected](std::string_view piece) {
        // Reserves on the first piece, at least 32 KiB and at most 64 MiB; a 200 MiB entry starts
        // with 64 MiB and grows as its bytes arrive.
        if (!bytes) bytes.emplace().reserve(static_cast<std::size_t>(std::max<std::int64_t>(expected, 32768)));
        bytes->append(piece);
    });
    // An empty entry may deliver no piece, yet it was found.
    if (found && !bytes) bytes.emplace();
    return bytes;
}

bool ProjectArchiveReader::stream(std::string_view name, const TessarynArchivePolicy::Sink& sink) {
    const auto found = _indexByName.find(name);
    if (found == _indexByName.end()) return false;
    const ArchiveEntryInfo& info = _entries[found->second];
    // The budget is asked with the declared size before the entry is opened; the count actually
    // inflated is reported only after a complete read.
    _budget.admit(info.declaredSize);

    const auto index = static_cast<zip_uint64_t>(found->second);
    zip_stat_t stat;
    zip_stat_init(&stat);
    zip_stat_index(_zip->archive, index, 0, &stat);
    const std::optional<std::uint32_t> crc =
        (stat.valid & ZIP_STAT_CRC) ? std::optional<std::uint32_t>(stat.crc) : std::nullopt;
    zip_file_t* file = zip_fopen_index(_zip->archive, index, 0);
    if (!file) refuseArchive(zip_strerror(_zip->archive));
    // Closes the entry on every way out, including a refusal or an exception from the sink.
    struct Closer {
        zip_file_t* file;
        ~Closer() { zip_fclose(file); }
    } closer{file};
    // What an entry inflates to past its declared size is counted but never handed on: callers
    // size memory and disk by the directory, and the size check refuses the entry at its end.
    std::int64_t read = 0;
    const auto counted = [&](std::string_view piece) {
        // With 10 bytes declared and pieces of 8 and 5, the sink gets 8 and then 2, while read
        // reaches 13.
        const std::int64_t room = std::max<std::int64_t>(info.declaredSize - read, 0);
        read += static_cast<std::int64_t>(piece.size());
        if (room > 0) sink(piece.substr(0, static_cast<std::size_t>(std::min<std::int64_t>(room, piece.size()))));
    };
    // The policy drives the loop: it pulls pieces through the first callback and hands them to the
    // second. A return of 0 from the first marks the end of the data.
    _policy.streamBytes(
        info.name, info.declaredSize, crc,
        [&](char* into, std::size_t room) {
            const zip_int64_t got = zip_fread(file, into, room);
            if (got < 0) {
                // The library checks the CRC-32 itself at the end of the data.
                if (zip_error_code_zip(zip_file_get_error(file)) == ZIP_ER_CRC)
                    refuseArchive("archive entry CRC mismatch \"" + info.name + "\"");
                refuseArchive(std::string(zip_file_strerror(file)) + " \"" + info.name + "\"");
            }
            return static_cast<std::size_t>(got);
        },
        counted);
    _budget.spent(read);
    return true;
}

std::optional<QByteArray> ProjectArchiveReader::loadAsset(std::string_view name) {
    // A hit costs no budget and skips the prefix check, which the name passed before it was
    // cached. Missing entries are not cached.
    if (const auto cached = _assetCache.find(name); cached != _assetCache.end()) return cached->second;
    if (!name.starts_with("assets/") && !name.starts_with("masks/") && !name.starts_with("liquify/") &&
        !name.starts_with("channels/"))
        refuseArchive("unsafe asset reference \"" + std::string(name) + "\"");
    std::optional<std::string> bytes = materialize(name);
    if (!bytes) return std::nullopt;
    // QByteArray shares its buffer implicitly, so the cache and its callers hold one copy; the
    // string is released right after the conversion.
    QByteArray shared = QByteArray::fromStdString(*bytes);
    bytes.reset();
    _assetCache.emplace(std::string(name), shared);
    return shared;
}

OpenedProjectArchive openProjectArchive(std::string bytes, const TessarynArchivePolicy& policy) {
    OpenedProjectArchive opened;
    opened.reader = std::make_unique<ProjectArchiveReader>(std::move(bytes), policy);
    std::optional<std::string> manifest = opened.reader->materialize("manifest.json");
    if (!manifest) throw DamagedTessarynFileException("Invalid .tessaryn file: missing manifest.json");
    // Measured on the text, before a tree of that depth is built.
    if (!jsonNestingWithin(*manifest, kMaxManifestNesting))
        refuseArchive("manifest.json nests deeper than " + std::to_string(kMaxManifestNesting) + " levels");
    try {
        opened.manifest = Json::parse(*manifest);
    } catch (const nlohmann::json::exception& error) {
        // Turns the parser's own exception into the archive refusal used for the other faults.
        refuseArchive(std::string("manifest.json is not JSON (") + error.what() + ")");
    }
    if (!opened.manifest.is_object()) refuseArchive("manifest.json is not an object");
    if (const auto version = opened.manifest.find("version"); version != opened.manifest.end()) {
        if (!version->is_number_integer()) refuseArchive("\"version\" is not an integer");
        // The JSON library holds large positive integers as unsigned. Read as signed, 2^63 would
        // become negative and pass the version check below; clamped to INT64_MAX it is refused as
        // newer.
        const bool huge = version->is_number_unsigned() && version->get<std::uint64_t>() > INT64_MAX;
        opened.version = huge ? INT64_MAX : version->get<std::int64_t>();
    }
    // 6 is the highest number formatVersionFor gives. A manifest without "version" keeps the
    // default of the opened struct.
    if (opened.version > 6) throw NewerTessarynFormatException(opened.version);
    return opened;
}

}  // namespace vd
