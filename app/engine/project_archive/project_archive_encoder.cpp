#include "engine/project_archive/project_archive_encoder.h"

#include "framework/io/outside_file.h"
#include "engine/project_archive/tessaryn_archive_policy.h"

#include <QPromise>

#include <pthread.h>
#include <sys/stat.h>
#include <unistd.h>
#include <zip.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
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

// The data of one entry: its bytes in place (they outlive zip_close), or its file read as the
// zip is written, through a duplicate descriptor the source closes (one write at a time per file).
zip_source_t* entrySource(zip_t* archive, const ArchiveEntry& entry) {
    if (!entry.file) return zip_source_buffer(archive, entry.bytes.data(), entry.bytes.size(), 0);
    const int fd = ::dup(entry.file->fd());
    FILE* stream = fd < 0 ? nullptr : ::fdopen(fd, "rb");
    if (!stream) {
        if (fd >= 0) ::close(fd);
        failEncoding(entry.name, "the file cannot be read");
    }
    // The duplicate shares the descriptor's position, which an earlier write or read moved.
    if (std::fseek(stream, 0, SEEK_SET) != 0) {
        std::fclose(stream);
        failEncoding(entry.name, "the file cannot be read from its start");
    }
    // The source closes the stream when it is freed.
    zip_source_t* data = zip_source_filep(archive, stream, 0, entry.file->size());
    if (!data) std::fclose(stream);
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
    try {
        for (const ArchiveEntry& entry : entries) {
            // Never write what the reader would refuse.
            if (!TessarynArchivePolicy::isSafeEntryName(entry.name))
                failEncoding("\"" + entry.name + "\"", "unsafe entry name");
            zip_source_t* data = entrySource(archive, entry);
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
        if (zip_close(archive) != 0) failEncoding("writing", zip_strerror(archive));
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
