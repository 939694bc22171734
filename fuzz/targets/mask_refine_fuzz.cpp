// Mask refinement on planes up to 64 x 64 with any settings: nothing may go wrong, and the
// result always holds width x height bytes.
#include "engine/mask/mask_refine_service.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>

namespace {

double readDouble(const uint8_t*& data, size_t& size) {
    double value = 0;
    if (size < sizeof value) return value;
    std::memcpy(&value, data, sizeof value);
    data += sizeof value;
    size -= sizeof value;
    return value;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 4) return 0;
    const int width = data[0] % 65;
    const int height = data[1] % 65;
    const int contractExpand = int(std::int8_t(data[2]));
    data += 4;
    size -= 4;
    const double feather = readDouble(data, size);
    const double smooth = readDouble(data, size);
    const double threshold = readDouble(data, size);
    QByteArray plane(width * height, char(0));
    std::memcpy(plane.data(), data, std::min<size_t>(size, size_t(plane.size())));
    // Feathering is bounded the way the mask cache bounds it; a larger radius only costs time.
    const double boundedFeather = feather > 0 && feather < 1000 ? feather : 0;
    const QByteArray out =
        vd::MaskRefineService::apply(plane, width, height, boundedFeather, contractExpand, smooth, threshold);
    if (out.size() != plane.size()) std::abort();
    return 0;
}
