#include "services/project/archive/project_archive_encoder.h"

#include "framework/io/outside_file.h"
#include "services/project/archive/tessaryn_archive_policy.h"

#include <QPromise>

#include <pthread.h>
#include <sys/stat.h>
#include <unistd.h>
#include <zip.h>

#include <cerrno>
#include <cstdio>
#include <memory>
#include <stdexcept>
#include <thread>

namespace vd {

namespace {

constexpr zip_uint32_t kFileMode0644 = S_IFREG | 0644;

[[noreturn]] void failEncoding(const std::string& what, const char* cause) {
    throw std::runtime_error("Could not encode the project archive: " + what + ": " + cause);
}

std::string readAll(zip_source_t* source) {
    zip_stat_t stat;
    zip_stat_init(&stat);
    if (zip_source_stat(source, &stat) != 0 || zip_source_open(source) != 0)
        failEncoding("reading the result", zip_error_strerror(zip_source_error(source)));
    std::string bytes(static_cast<std::size_t>(stat.size), '\0');
    std::size_t at = 0;
    while (at < bytes.size()) {
        const zip_int64_t got = zip_source_read(source, bytes.data() + at, bytes.size() - at);
        if (got <= 0) break;
        at += static_cast<std::size_t>(got);
    }
    zip_source_close(source);
    if (at != bytes.size()) failEncoding("reading the result", "short read");
    return bytes;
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

// The zip's target when it goes straight to a file: libzip writes each local header, the data,
// seeks back to complete the header, and ends with the central directory. The file starts
// empty, so there is nothing to read.
struct FileTarget {
    int fd = -1;
    zip_error_t error{};
};

zip_int64_t failTarget(FileTarget& target, int zipError, int systemError) {
    zip_error_set(&target.error, zipError, systemError);
    return -1;
}

zip_int64_t writeToTarget(FileTarget& target, const void* data, zip_uint64_t length) {
    const auto* at = static_cast<const char*>(data);
    zip_uint64_t left = length;
    while (left > 0) {
        const ssize_t written = ::write(target.fd, at, left);
        if (written < 0) {
            if (errno == EINTR) continue;
            return failTarget(target, ZIP_ER_WRITE, errno);
        }
        at += written;
        left -= static_cast<zip_uint64_t>(written);
    }
    return static_cast<zip_int64_t>(length);
}

zip_int64_t seekTarget(FileTarget& target, void* data, zip_uint64_t length) {
    const auto* args = ZIP_SOURCE_GET_ARGS(zip_source_args_seek_t, data, length, &target.error);
    if (!args) return -1;
    if (::lseek(target.fd, static_cast<off_t>(args->offset), args->whence) < 0)
        return failTarget(target, ZIP_ER_SEEK, errno);
    return 0;
}

zip_int64_t fileTarget(void* state, void* data, zip_uint64_t length, zip_source_cmd_t command) {
    FileTarget& target = *static_cast<FileTarget*>(state);
    switch (command) {
        case ZIP_SOURCE_SUPPORTS:
            return ZIP_SOURCE_SUPPORTS_WRITABLE;
        case ZIP_SOURCE_STAT:
            // Read as "no archive there yet", so a new one is made.
            return failTarget(target, ZIP_ER_READ, ENOENT);
        case ZIP_SOURCE_ERROR:
            return zip_error_to_data(&target.error, data, length);
        case ZIP_SOURCE_BEGIN_WRITE:
        case ZIP_SOURCE_COMMIT_WRITE:
        case ZIP_SOURCE_ROLLBACK_WRITE:
        case ZIP_SOURCE_REMOVE:
        case ZIP_SOURCE_FREE:
            return 0;
        case ZIP_SOURCE_WRITE:
            return writeToTarget(target, data, length);
        case ZIP_SOURCE_TELL_WRITE: {
            const off_t at = ::lseek(target.fd, 0, SEEK_CUR);
            return at < 0 ? failTarget(target, ZIP_ER_TELL, errno) : static_cast<zip_int64_t>(at);
        }
        case ZIP_SOURCE_SEEK_WRITE:
            return seekTarget(target, data, length);
        default:
            return failTarget(target, ZIP_ER_OPNOTSUPP, 0);
    }
}

}  // namespace

std::string encodeProjectArchiveSync(const std::vector<ArchiveEntry>& entries, std::time_t modified) {
    zip_error_t error;
    zip_error_init(&error);
    zip_source_t* target = zip_source_buffer_create(nullptr, 0, 0, &error);
    if (!target) failEncoding("buffer", zip_error_strerror(&error));
    // Kept past zip_close, which is where the finished bytes land.
    zip_source_keep(target);
    std::unique_ptr<zip_source_t, decltype(&zip_source_free)> targetHolder(target, zip_source_free);
    zip_t* archive = zip_open_from_source(target, ZIP_TRUNCATE, &error);
    if (!archive) failEncoding("opening", zip_error_strerror(&error));
    zip_error_fini(&error);
    writeEntries(archive, entries, {}, modified);
    return readAll(target);
}

void encodeProjectArchiveTo(int fd, const std::vector<ArchiveEntry>& entries, const ArchiveWriteProgress& progress,
                            std::time_t modified) {
    FileTarget state{fd, {}};
    zip_error_init(&state.error);
    zip_error_t error;
    zip_error_init(&error);
    zip_source_t* target = zip_source_function_create(fileTarget, &state, &error);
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
