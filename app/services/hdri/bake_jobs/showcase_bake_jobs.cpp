/*
 * Runs the Showcase bakes on the shared worker pool and gives the results to the awaiting
 * coroutine. A pool job takes and returns one QByteArray, so the lighting bake is flattened on the
 * worker and rebuilt after the await, while the sky is a single buffer already.
 */
#include "services/hdri/bake_jobs/showcase_bake_jobs.h"

#include "framework/async/worker_pool.h"

#include <cstring>
#include <functional>
#include <span>

namespace vd {
namespace {

// Only a view: the QByteArray must outlive the span, which holds here because input lives until
// the bake returns.
std::span<const uint8_t> bytesOf(const QByteArray& bytes) {
    return {reinterpret_cast<const uint8_t*>(bytes.constData()), static_cast<size_t>(bytes.size())};
}

// 56 bytes. Packing and unpacking both rely on this size and on the same order of the seven
// numbers.
constexpr qsizetype kKeyBytes = 7 * sizeof(double);

}  // namespace

Task<ShowcaseIblBake> bakeShowcaseIblOnWorker(QByteArray hdrBytes) {
    // The worker answers the key light's seven numbers followed by the KTX file.
    std::function<QByteArray(QByteArray)> job = [](QByteArray input) {
        const ShowcaseIblBake bake = bakeShowcaseIbl(bytesOf(input));
        double key[7] = {bake.keyDirection[0], bake.keyDirection[1], bake.keyDirection[2], bake.keyColor[0],
                         bake.keyColor[1],     bake.keyColor[2],     bake.directional};
        QByteArray out(reinterpret_cast<const char*>(key), kKeyBytes);
        out.append(reinterpret_cast<const char*>(bake.ktx.data()), static_cast<qsizetype>(bake.ktx.size()));
        return out;
    };
    const QByteArray packed = co_await WorkerPool::shared().run(std::move(job), std::move(hdrBytes));
    double key[7];
    // Copied out because a byte buffer need not be aligned for doubles.
    std::memcpy(key, packed.constData(), kKeyBytes);
    ShowcaseIblBake bake;
    bake.keyDirection = {key[0], key[1], key[2]};
    bake.keyColor = {key[3], key[4], key[5]};
    bake.directional = key[6];
    const auto* ktx = reinterpret_cast<const uint8_t*>(packed.constData()) + kKeyBytes;
    // Everything after the numbers is the KTX file: a 1000-byte answer holds 944 bytes of it.
    bake.ktx.assign(ktx, ktx + (packed.size() - kKeyBytes));
    co_return bake;
}

Task<QByteArray> bakeShowcaseSkyOnWorker(QByteArray hdrBytes, std::optional<SkyNormalisation> normalise) {
    // Captured by value, so the job carries its own copy to the worker thread.
    std::function<QByteArray(QByteArray)> job = [normalise](QByteArray input) {
        const std::vector<uint8_t> ktx = bakeShowcaseSky(bytesOf(input), normalise);
        return QByteArray(reinterpret_cast<const char*>(ktx.data()), static_cast<qsizetype>(ktx.size()));
    };
    co_return co_await WorkerPool::shared().run(std::move(job), std::move(hdrBytes));
}

}  // namespace vd
