/*
 * Reads a kept asset's bytes on a worker thread, under a size cap chosen by asset kind. If a
 * checked size came with the result, the file must still have exactly that size; a refusal or
 * mismatch is thrown as a runtime error.
 */
#include "services/showcase/driver/showcase_kept_asset_read.h"

#include "framework/async/thread_hop.h"
#include "framework/async/worker_pool.h"
#include "framework/io/outside_file.h"

#include <algorithm>
#include <stdexcept>
#include <variant>

namespace vd {
namespace {

QByteArray readKept(const std::filesystem::path& file, std::int64_t cap, std::optional<std::int64_t> checkedBytes) {
    // The smaller limit wins: a file checked at 500 bytes is opened with a limit of 500, not the
    // kind's cap.
    const OutsideFileOpen opened = openOutsideFile(file, checkedBytes ? std::min(*checkedBytes, cap) : cap);
    if (const auto* refused = std::get_if<OutsideFileRefusal>(&opened))
        throw std::runtime_error("the kept asset was not read: " + refused->text);
    const OutsideFile& kept = std::get<OutsideFile>(opened);
    // This also catches a file that has become shorter, which an upper limit cannot.
    if (checkedBytes && kept.size() != *checkedBytes)
        throw std::runtime_error("the kept asset was not read: " + file.string() + " holds " +
                                 std::to_string(kept.size()) + " bytes, not the " + std::to_string(*checkedBytes) +
                                 " it was checked at");
    const std::string bytes = kept.readAll();
    return QByteArray(bytes.data(), static_cast<qsizetype>(bytes.size()));
}

}  // namespace

Task<QByteArray> showcaseReadKeptAsset(ShowcaseAssetResult result) {
    // A result without an entry falls under the model cap.
    const bool environment = result.entry && result.entry->kind == ShowcaseAssetKind::environment;
    const std::int64_t cap = environment ? kShowcaseMaxEnvironmentFileBytes : kShowcaseMaxModelFileBytes;
    const Executor workers = workerPoolExecutor();
    OffThreadAwaiter<QByteArray> reading(
        workers, [file = result.file, cap, bytes = result.bytes] { return readKept(file, cap, bytes); });
    co_return co_await reading;
}

}  // namespace vd
