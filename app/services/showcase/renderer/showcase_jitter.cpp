#include "services/showcase/renderer/showcase_jitter.h"

#include <algorithm>

namespace vd {

std::vector<QPointF> showcaseJitterOffsets(QSize size) {
    if (std::max(size.width(), size.height()) <= 1920) {
        return {{-0.4375, -0.0625}, {-0.3125, 0.3125}, {-0.1875, -0.3125}, {-0.0625, 0.1875},
                {0.0625, -0.1875},  {0.1875, 0.4375},  {0.3125, 0.0625},   {0.4375, -0.4375}};
    }
    return {{-0.375, -0.125}, {0.125, -0.375}, {0.375, 0.125}, {-0.125, 0.375}};
}

glm::dmat4 showcaseJitterTranslation(QPointF offset, QSize size) {
    glm::dmat4 t(1.0);
    t[3][0] = 2.0 * offset.x() / size.width();
    t[3][1] = 2.0 * offset.y() / size.height();
    return t;
}

}  // namespace vd
