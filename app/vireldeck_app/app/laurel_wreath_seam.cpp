#include "vireldeck_app/app/laurel_wreath_seam.h"

#include "engine/compositor/compositor_seams.h"
#include "framework/canvas/canvas.h"
#include "layers/group/group_layer.h"
#include "layers/group/laurel_geometry.h"

namespace vd {

void installLaurelWreathSeam() {
    CompositorSeams seams = CompositorSeams::current();
    seams.paintLaurel = [](Canvas& canvas, const GroupLayer& group) {
        const std::shared_ptr<const LaurelPaths> wreath = laurelPathsOf(group);
        if (!wreath) return;
        const Paint paint = Paint::fill(group.fields().laurel->color);
        canvas.drawPath(wreath->left, paint);
        canvas.drawPath(wreath->right, paint);
    };
    CompositorSeams::install(std::move(seams));
}

}  // namespace vd
