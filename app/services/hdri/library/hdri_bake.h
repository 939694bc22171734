// The bake of an installed HDRI: the environment file and the sky JPEG made from the downloaded
// .hdr bytes. Pure; the library runs it on the worker pool, never on the UI thread.
#pragma once

#include "framework/async/task.h"

#include <QByteArray>

#include <cstdint>
#include <span>
#include <vector>

namespace vd {

struct HdriBakeResult {
    std::vector<uint8_t> env;
    std::vector<uint8_t> sky;
};

// Throws HdrFormatException for bytes the decoder refuses.
HdriBakeResult bakeHdri(std::span<const uint8_t> hdrBytes);

// bakeHdri on a worker of the shared pool; its exceptions reach the awaiter.
Task<HdriBakeResult> bakeHdriOnWorker(QByteArray hdrBytes);

}  // namespace vd
