/*
 * Turns the bytes of a .hdr file into an encoded environment and a sky JPEG, directly or on the
 * worker pool. The picture is decoded once and both results are made from it. A pool job can
 * return only one buffer, so the worker version joins the two files and splits them again after
 * the await.
 */
#include "services/hdri/library/hdri_bake.h"

#include "framework/async/worker_pool.h"
#include "engine/hdri/decoder/radiance_hdr_decoder.h"
#include "engine/hdri/envmap/env_map_file.h"
#include "engine/hdri/envmap/hdri_prefilter.h"
#include "engine/hdri/envmap/sky_tone_map.h"

#include <cstring>

namespace vd {

HdriBakeResult bakeHdri(std::span<const uint8_t> hdrBytes) {
    const EquirectHdr hdr = decodeRadianceHdr(hdrBytes);
    return HdriBakeResult{encodeEnvMap(prefilterHdri(hdr)), tonemapToJpg(hdr)};
}

Task<HdriBakeResult> bakeHdriOnWorker(QByteArray hdrBytes) {
    // The worker hands back one buffer: the environment file's length, then both files.
    const QByteArray packed = co_await WorkerPool::shared().run(
        [](QByteArray input) {
            const HdriBakeResult result = bakeHdri(
                std::span(reinterpret_cast<const uint8_t*>(input.constData()), static_cast<size_t>(input.size())));
            QByteArray out;
            const uint64_t envLength = result.env.size();
            // The length prefix marks where the first file ends. Native byte order is enough, as
            // the buffer stays within the process.
            out.append(reinterpret_cast<const char*>(&envLength), sizeof envLength);
            out.append(reinterpret_cast<const char*>(result.env.data()), static_cast<qsizetype>(result.env.size()));
            out.append(reinterpret_cast<const char*>(result.sky.data()), static_cast<qsizetype>(result.sky.size()));
            return out;
        },
        std::move(hdrBytes));
    uint64_t envLength = 0;
    std::memcpy(&envLength, packed.constData(), sizeof envLength);
    const auto* data = reinterpret_cast<const uint8_t*>(packed.constData()) + sizeof envLength;
    const auto* end = reinterpret_cast<const uint8_t*>(packed.constData()) + packed.size();
    // With 300 environment bytes and 200 sky bytes the buffer is 508 long: the environment takes
    // offsets 8 to 307 and the sky 308 to 507.
    co_return HdriBakeResult{std::vector<uint8_t>(data, data + envLength), std::vector<uint8_t>(data + envLength, end)};
}

}  // namespace vd
