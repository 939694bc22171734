// Build tool: writes the rounded box model that the render tests load through gltfio.
#include "glb_writer.h"
#include "rounded_box_mesh.h"

#include <cstdio>
#include <exception>

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s <out.glb>\n", argv[0]);
        return 2;
    }
    const vd::test::RoundedBoxMesh box = vd::test::makeRoundedBox({0.5f, 0.5f, 0.5f}, 0.14f, 4);
    const vd::test::GlbMaterial paint{"orange_paint", {0.80f, 0.25f, 0.05f, 1.0f}, 0.0f, 0.35f};
    try {
        vd::test::writeGlb(argv[1], box, paint);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "rounded_box_glb: %s\n", e.what());
        return 1;
    }
    return 0;
}
