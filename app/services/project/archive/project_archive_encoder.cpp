#include "services/project/archive/project_archive_encoder.h"

#include "services/project/archive/tessaryn_archive_policy.h"

#include <QPromise>

#include <pthread.h>
#include <sys/stat.h>
#include <zip.h>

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

    try {
        for (const ArchiveEntry& entry : entries) {
            // Never write what the reader would refuse.
            if (!TessarynArchivePolicy::isSafeEntryName(entry.name))
                failEncoding("\"" + entry.name + "\"", "unsafe entry name");
            // The entries outlive zip_close, so the library reads them in place.
            zip_source_t* data = zip_source_buffer(archive, entry.bytes.data(), entry.bytes.size(), 0);
            if (!data) failEncoding(entry.name, zip_strerror(archive));
            const zip_int64_t index = zip_file_add(archive, entry.name.c_str(), data, ZIP_FL_ENC_UTF_8);
            if (index < 0) {
                zip_source_free(data);
                failEncoding(entry.name, zip_strerror(archive));
            }
            const bool store = entry.compression == ArchiveCompression::stored || isCompressedPicture(entry.bytes);
            const auto at = static_cast<zip_uint64_t>(index);
            if (zip_set_file_compression(archive, at, store ? ZIP_CM_STORE : ZIP_CM_DEFLATE, store ? 0 : 6) != 0 ||
                zip_file_set_external_attributes(archive, at, 0, ZIP_OPSYS_UNIX, kFileMode0644 << 16) != 0 ||
                zip_file_set_mtime(archive, at, modified, 0) != 0)
                failEncoding(entry.name, zip_strerror(archive));
        }
        if (zip_close(archive) != 0) failEncoding("writing", zip_strerror(archive));
    } catch (...) {
        zip_discard(archive);
        throw;
    }
    return readAll(target);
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
