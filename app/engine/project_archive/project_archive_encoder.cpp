#include "engine/project_archive/project_archive_encoder.h"

#include "engine/project_archive/tessaryn_archive_policy.h"
#include "framework/io/outside_file.h"

#include <QPromise>

#include <openssl/evp.h>
#include <pthread.h>
#include <sys/stat.h>
#include <unistd.h>
#include <zip.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <memory>
#include <stdexcept>
#include <thread>

namespace vd {

namespace {

constexpr zip_uint32_t kFileMode0644 = S_IFREG | 0644;

[[noreturn]] void failEncoding(const std::string& what, const char* cause) {
    throw std::runtime_error("Could not encode the project archive: " + what + ": " + cause);
}

// A file entry's data, read from its descriptor at its own offsets (one descriptor serves every
// entry of the file) and hashed on the way, so what goes into the zip is what was taken.
struct FileSource {
    const OutsideFile* file = nullptr;
    std::string expectedSha1;
    std::string* failure = nullptr;  // the first failure of any source, said in words
    std::int64_t at = 0;
    EVP_MD_CTX* digest = nullptr;
    zip_error_t error{};
};

zip_int64_t failSource(FileSource& source, const std::string& why, int zipError, int systemError) {
    if (source.failure->empty()) *source.failure = why;
    zip_error_set(&source.error, zipError, systemError);
    return -1;
}

std::string hexOf(const unsigned char* bytes, unsigned int size) {
    static constexpr char kDigits[] = "0123456789abcdef";
    std::string hex;
    for (unsigned int i = 0; i < size; ++i) {
        hex.push_back(kDigits[bytes[i] >> 4]);
        hex.push_back(kDigits[bytes[i] & 15]);
    }
    return hex;
}

// After the last piece: whether the bytes read are the ones the entry was taken with.
bool readAsTaken(FileSource& source) {
    unsigned char digest[EVP_MAX_MD_SIZE];
    unsigned int size = 0;
    if (EVP_DigestFinal_ex(source.digest, digest, &size) != 1) return false;
    return hexOf(digest, size) == source.expectedSha1;
}

zip_int64_t readFileSource(FileSource& source, void* data, zip_uint64_t length) {
    const std::string& path = source.file->resolved().string();
    const std::int64_t left = source.file->size() - source.at;
    if (left <= 0) return 0;
    const auto want = static_cast<std::size_t>(std::min<std::uint64_t>(length, static_cast<std::uint64_t>(left)));
    ssize_t got = -1;
    do {
        got = ::pread(source.file->fd(), data, want, static_cast<off_t>(source.at));
    } while (got < 0 && errno == EINTR);
    if (got < 0) return failSource(source, "cannot read " + path + ": " + std::strerror(errno), ZIP_ER_READ, errno);
    if (got == 0) return failSource(source, path + " became shorter while it was being saved", ZIP_ER_EOF, 0);
    source.at += got;
    if (!source.expectedSha1.empty()) {
        if (EVP_DigestUpdate(source.digest, data, static_cast<std::size_t>(got)) != 1)
            return failSource(source, "cannot hash " + path, ZIP_ER_INTERNAL, 0);
        if (source.at == source.file->size() && !readAsTaken(source))
            return failSource(source, path + " changed while it was being saved", ZIP_ER_INCONS, 0);
    }
    return got;
}

zip_int64_t fileSourceCommand(void* state, void* data, zip_uint64_t length, zip_source_cmd_t command) {
    FileSource& source = *static_cast<FileSource*>(state);
    switch (command) {
        case ZIP_SOURCE_SUPPORTS:
            return zip_source_make_command_bitmap(ZIP_SOURCE_OPEN, ZIP_SOURCE_READ, ZIP_SOURCE_CLOSE, ZIP_SOURCE_STAT,
                                                  ZIP_SOURCE_ERROR, ZIP_SOURCE_FREE, -1);
        case ZIP_SOURCE_OPEN:
            source.at = 0;
            if (source.expectedSha1.empty() || EVP_DigestInit_ex(source.digest, EVP_sha1(), nullptr) == 1) return 0;
            return failSource(source, "cannot hash " + source.file->resolved().string(), ZIP_ER_INTERNAL, 0);
        case ZIP_SOURCE_READ:
            return readFileSource(source, data, length);
        case ZIP_SOURCE_CLOSE:
            return 0;
        case ZIP_SOURCE_STAT: {
            auto* stat = ZIP_SOURCE_GET_ARGS(zip_stat_t, data, length, &source.error);
            if (!stat) return -1;
            zip_stat_init(stat);
            stat->size = static_cast<zip_uint64_t>(source.file->size());
            stat->valid |= ZIP_STAT_SIZE;
            return sizeof(zip_stat_t);
        }
        case ZIP_SOURCE_ERROR:
            return zip_error_to_data(&source.error, data, length);
        case ZIP_SOURCE_FREE:
            EVP_MD_CTX_free(source.digest);
            zip_error_fini(&source.error);
            delete &source;
            return 0;
        default:
            zip_error_set(&source.error, ZIP_ER_OPNOTSUPP, 0);
            return -1;
    }
}

// The data of one entry: its bytes in place (they outlive zip_close), or its file read as the
// zip is written.
zip_source_t* entrySource(zip_t* archive, const ArchiveEntry& entry, std::string& failure) {
    if (!entry.file) return zip_source_buffer(archive, entry.bytes.data(), entry.bytes.size(), 0);
    auto* source = new FileSource{entry.file.get(), entry.sha1, &failure};
    zip_error_init(&source->error);
    source->digest = EVP_MD_CTX_new();
    zip_source_t* data = source->digest ? zip_source_function(archive, fileSourceCommand, source) : nullptr;
    if (!data) {
        EVP_MD_CTX_free(source->digest);
        zip_error_fini(&source->error);
        delete source;
    }
    return data;
}

bool storesEntry(const ArchiveEntry& entry) {
    return entry.compression == ArchiveCompression::stored || (!entry.file && isCompressedPicture(entry.bytes));
}

void reportProgress(zip_t*, double fraction, void* state) {
    (*static_cast<const ArchiveWriteProgress*>(state))(fraction);
}

// Adds every entry and closes the archive, which writes it to its target; discards it on failure.
void writeEntries(zip_t* archive, const std::vector<ArchiveEntry>& entries, const ArchiveWriteProgress& progress,
                  std::time_t modified) {
    // What a file entry found wrong while it was read; libzip says only that reading failed.
    std::string failure;
    try {
        for (const ArchiveEntry& entry : entries) {
            // Never write what the reader would refuse.
            if (!TessarynArchivePolicy::isSafeEntryName(entry.name))
                failEncoding("\"" + entry.name + "\"", "unsafe entry name");
            zip_source_t* data = entrySource(archive, entry, failure);
            if (!data) failEncoding(entry.name, zip_strerror(archive));
            const zip_int64_t index = zip_file_add(archive, entry.name.c_str(), data, ZIP_FL_ENC_UTF_8);
            if (index < 0) {
                zip_source_free(data);
                failEncoding(entry.name, zip_strerror(archive));
            }
            const bool store = storesEntry(entry);
            const auto at = static_cast<zip_uint64_t>(index);
            if (zip_set_file_compression(archive, at, store ? ZIP_CM_STORE : ZIP_CM_DEFLATE, store ? 0 : 6) != 0 ||
                zip_file_set_external_attributes(archive, at, 0, ZIP_OPSYS_UNIX, kFileMode0644 << 16) != 0 ||
                zip_file_set_mtime(archive, at, modified, 0) != 0)
                failEncoding(entry.name, zip_strerror(archive));
        }
        if (progress && zip_register_progress_callback_with_state(archive, 0.01, reportProgress, nullptr,
                                                                  const_cast<ArchiveWriteProgress*>(&progress)) != 0)
            failEncoding("progress", zip_strerror(archive));
        if (zip_close(archive) != 0) {
            if (!failure.empty()) throw std::runtime_error("Could not write the project archive: " + failure);
            failEncoding("writing", zip_strerror(archive));
        }
    } catch (...) {
        zip_discard(archive);
        throw;
    }
}

// The zip's target: libzip writes each local header, the data (in pieces of a few KiB), seeks
// back to complete the header, and ends with the central directory. A file target gathers the
// pieces into large writes; a memory target writes into one string, so the finished archive is
// never copied. Either starts empty, so there is nothing to read.
struct WriteTarget {
    int fd = -1;                    // the file, or
    std::string* memory = nullptr;  // the string the archive is made in
    std::uint64_t position = 0;     // in memory: where the next write lands
    std::string pending;            // to a file: written bytes not yet handed to the system
    zip_error_t error{};
};

// Pieces gathered before a write to the file.
constexpr std::size_t kFileWriteBytes = 4 << 20;

zip_int64_t failTarget(WriteTarget& target, int zipError, int systemError) {
    zip_error_set(&target.error, zipError, systemError);
    return -1;
}

bool flushTarget(WriteTarget& target) {
    const char* at = target.pending.data();
    std::size_t left = target.pending.size();
    while (left > 0) {
        const ssize_t written = ::write(target.fd, at, left);
        if (written < 0) {
            if (errno == EINTR) continue;
            failTarget(target, ZIP_ER_WRITE, errno);
            return false;
        }
        at += written;
        left -= static_cast<std::size_t>(written);
    }
    target.pending.clear();
    return true;
}

zip_int64_t writeToTarget(WriteTarget& target, const void* data, zip_uint64_t length) {
    const auto* bytes = static_cast<const char*>(data);
    if (target.memory) {
        std::string& memory = *target.memory;
        if (target.position == memory.size()) {
            memory.append(bytes, length);
        } else {
            // Completing a header written before.
            if (target.position + length > memory.size()) memory.resize(target.position + length);
            std::memcpy(memory.data() + target.position, bytes, length);
        }
        target.position += length;
    } else {
        target.pending.append(bytes, length);
        if (target.pending.size() >= kFileWriteBytes && !flushTarget(target)) return -1;
    }
    return static_cast<zip_int64_t>(length);
}

zip_int64_t tellTarget(WriteTarget& target) {
    if (target.memory) return static_cast<zip_int64_t>(target.position);
    const off_t at = ::lseek(target.fd, 0, SEEK_CUR);
    return at < 0 ? failTarget(target, ZIP_ER_TELL, errno)
                  : static_cast<zip_int64_t>(at) + static_cast<zip_int64_t>(target.pending.size());
}

zip_int64_t seekTarget(WriteTarget& target, void* data, zip_uint64_t length) {
    const auto* args = ZIP_SOURCE_GET_ARGS(zip_source_args_seek_t, data, length, &target.error);
    if (!args) return -1;
    if (target.memory) {
        const std::int64_t base = args->whence == SEEK_SET   ? 0
                                  : args->whence == SEEK_CUR ? static_cast<std::int64_t>(target.position)
                                                             : static_cast<std::int64_t>(target.memory->size());
        if (base + args->offset < 0) return failTarget(target, ZIP_ER_SEEK, EINVAL);
        target.position = static_cast<std::uint64_t>(base + args->offset);
        return 0;
    }
    if (!flushTarget(target)) return -1;
    if (::lseek(target.fd, static_cast<off_t>(args->offset), args->whence) < 0)
        return failTarget(target, ZIP_ER_SEEK, errno);
    return 0;
}

zip_int64_t writeTarget(void* state, void* data, zip_uint64_t length, zip_source_cmd_t command) {
    WriteTarget& target = *static_cast<WriteTarget*>(state);
    switch (command) {
        case ZIP_SOURCE_SUPPORTS:
            return ZIP_SOURCE_SUPPORTS_WRITABLE;
        case ZIP_SOURCE_STAT:
            // Read as "no archive there yet", so a new one is made.
            return failTarget(target, ZIP_ER_READ, ENOENT);
        case ZIP_SOURCE_ERROR:
            return zip_error_to_data(&target.error, data, length);
        case ZIP_SOURCE_COMMIT_WRITE:
            return target.memory || flushTarget(target) ? 0 : -1;
        case ZIP_SOURCE_BEGIN_WRITE:
        case ZIP_SOURCE_ROLLBACK_WRITE:
        case ZIP_SOURCE_REMOVE:
        case ZIP_SOURCE_FREE:
            return 0;
        case ZIP_SOURCE_WRITE:
            return writeToTarget(target, data, length);
        case ZIP_SOURCE_TELL_WRITE:
            return tellTarget(target);
        case ZIP_SOURCE_SEEK_WRITE:
            return seekTarget(target, data, length);
        default:
            return failTarget(target, ZIP_ER_OPNOTSUPP, 0);
    }
}

// Opens a new archive on the target, writes every entry into it and closes it.
void encodeInto(WriteTarget& state, const std::vector<ArchiveEntry>& entries, const ArchiveWriteProgress& progress,
                std::time_t modified) {
    zip_error_init(&state.error);
    zip_error_t error;
    zip_error_init(&error);
    zip_source_t* target = zip_source_function_create(writeTarget, &state, &error);
    if (!target) failEncoding("target", zip_error_strerror(&error));
    zip_t* archive = zip_open_from_source(target, ZIP_CREATE, &error);
    if (!archive) {
        zip_source_free(target);
        const std::string cause = zip_error_strerror(&error);
        zip_error_fini(&error);
        zip_error_fini(&state.error);
        failEncoding("opening", cause.c_str());
    }
    zip_error_fini(&error);
    try {
        writeEntries(archive, entries, progress, modified);
    } catch (...) {
        zip_error_fini(&state.error);
        throw;
    }
    zip_error_fini(&state.error);
}

// What the entries' data adds up to, with room for their headers: the string an archive is
// made in is sized once.
std::size_t expectedArchiveBytes(const std::vector<ArchiveEntry>& entries) {
    std::size_t bytes = 22;
    for (const ArchiveEntry& entry : entries)
        bytes += (entry.file ? static_cast<std::size_t>(std::max<std::int64_t>(entry.file->size(), 0))
                             : entry.bytes.size()) +
                 2 * entry.name.size() + 128;
    return bytes;
}

}  // namespace

std::string encodeProjectArchiveSync(const std::vector<ArchiveEntry>& entries, std::time_t modified) {
    std::string bytes;
    bytes.reserve(expectedArchiveBytes(entries));
    WriteTarget state;
    state.memory = &bytes;
    encodeInto(state, entries, {}, modified);
    return bytes;
}

void encodeProjectArchiveTo(int fd, const std::vector<ArchiveEntry>& entries, const ArchiveWriteProgress& progress,
                            std::time_t modified) {
    WriteTarget state;
    state.fd = fd;
    state.pending.reserve(kFileWriteBytes + (64 << 10));
    encodeInto(state, entries, progress, modified);
    // libzip reports in steps of the precision asked for, so its last step may fall short of the end.
    if (progress) progress(1.0);
}

QFuture<std::string> encodeProjectArchive(std::vector<ArchiveEntry> entries) {
    auto promise = std::make_shared<QPromise<std::string>>();
    QFuture<std::string> future = promise->future();
    promise->start();
    std::thread([promise, entries = std::move(entries)] {
        pthread_setname_np(pthread_self(), "tessaryn-save");
        try {
            promise->addResult(encodeProjectArchiveSync(entries));
        } catch (...) {
            promise->setException(std::current_exception());
        }
        promise->finish();
    }).detach();
    return future;
}

}  // namespace vd
