// Perspective planes come from layer JSON: pins anywhere (or not finite) and planes naming any
// pin must build a mesh whose indices stay within its vertices.
#include "fuzz_floats.h"
#include "layers/perspective_warp/perspective_warp_spec.h"
#include "engine/perspective_warp/pw_mesh.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 1) return 0;
    const size_t planeCount = data[0] % 16;
    if (size < 1 + planeCount * 4) return 0;
    vd::PerspectiveWarpSpec spec;
    for (size_t i = 0; i < planeCount; ++i) {
        const uint8_t* p = data + 1 + i * 4;
        spec.planes.push_back(vd::PwPlane{int(p[0]) - 8, int(p[1]) - 8, int(p[2]) - 8, int(p[3]) - 8});
    }
    const std::vector<double> values = vd::fuzz::floatsOf(data + 1 + planeCount * 4, size - 1 - planeCount * 4);
    for (size_t i = 0; i + 3 < values.size(); i += 4) {
        spec.rest.emplace_back(values[i], values[i + 1]);
        spec.pins.emplace_back(values[i + 2], values[i + 3]);
    }
    const vd::PwMesh mesh = vd::perspectiveWarpMesh(spec, QRectF(0, 0, 200, 100));
    const size_t vertices = mesh.positions.size() / 2;
    for (const uint32_t index : mesh.indices)
        if (index >= vertices) __builtin_trap();
    return 0;
}
