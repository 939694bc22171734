// Puppet silhouettes come from layer JSON: any contours must build a mesh within the vertex
// budget, or none, without a fault. Byte 0 sets the density, byte 1 the contour split.
#include "fuzz_floats.h"
#include "engine/puppet/puppet_mesh.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 2) return 0;
    const int subdivisions = data[0];
    const size_t split = data[1] % 8 + 3;
    const std::vector<double> values = vd::fuzz::floatsOf(data + 2, size - 2);
    std::vector<std::vector<QPointF>> contours(1);
    for (size_t i = 0; i + 1 < values.size(); i += 2) {
        if (contours.back().size() == split) contours.emplace_back();
        contours.back().emplace_back(values[i], values[i + 1]);
    }
    const auto mesh = vd::buildPuppetMesh(QRectF(0, 0, 100, 80), contours, {{50, 40}}, subdivisions);
    if (mesh && (mesh->vertexCount() > 65535 || mesh->indices.size() % 3 != 0)) __builtin_trap();
    return 0;
}
