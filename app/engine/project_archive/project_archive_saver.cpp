/*
 * Runs encoding and writing on a detached thread, whose promise carries the path or the exception
 * back to the caller. The save is registered in SavesInFlight before the continuation that ends it
 * is attached, so even a save that finishes at once ends after it began.
 */
#include "engine/project_archive/project_archive_saver.h"

#include "engine/project_archive/project_archive_encoder.h"
#include "engine/project_archive/project_file_writer.h"
#include "engine/project_archive/saves_in_flight.h"

#include <QPromise>

#include <pthread.h>

#include <memory>
#include <thread>

namespace vd {

QFuture<std::filesystem::path> saveProjectArchive(std::vector<ArchiveEntry> entries, std::filesystem::path path) {
    auto promise = std::make_shared<QPromise<std::filesystem::path>>();
    promise->start();
    QFuture<std::filesystem::path> written = promise->future();
    std::thread([promise, entries = std::move(entries), path = std::move(path)] {
        pthread_setname_np(pthread_self(), "tessaryn-save");
        try {
            writeProjectFileSafely(path, encodeProjectArchiveSync(entries));
            promise->addResult(path);
        } catch (...) {
            promise->setException(std::current_exception());
        }
        promise->finish();
    }).detach();

    // Ends on the UI thread, where the registry lives, whether the save worked or not.
    SavesInFlight& saves = SavesInFlight::shared();
    auto end = std::make_shared<SavesInFlight::End>(saves.begin());
    // A continuation that takes the QFuture itself also runs when the save threw; one taking the
    // path would be skipped, leaving the registry busy for good. Calling end twice does no harm.
    written.then(&saves, [end](QFuture<std::filesystem::path>) { (*end)(); }).onCanceled(&saves, [end] { (*end)(); });
    return written;
}

std::filesystem::path autoSavePath(const std::filesystem::path& appDataDirectory) {
    const std::filesystem::path folder = appDataDirectory / "autosave";
    std::filesystem::create_directories(folder);
    return folder / "autosave.tessaryn";
}

}  // namespace vd
