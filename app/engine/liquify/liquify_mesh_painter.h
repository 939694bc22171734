// Draws a picture through a liquify mesh: the mesh's rest grid gives the texture coordinates
// (source pixels), its displaced vertices, mapped from the anchor rectangle onto the
// destination, where they are drawn.
#pragma once

#include <QImage>
#include <QRectF>

#include <vector>

namespace vd {

class Canvas;
class LiquifyMesh;

class LiquifyMeshPainter {
  public:
    // A picture of the source's size with the mesh applied; transparent where nothing lands.
    static QImage bakeToImageSync(const LiquifyMesh& mesh, const QImage& source);
    static void paint(Canvas& canvas, const QRectF& destRect, const LiquifyMesh& mesh, const QImage& source);
    // Each x, y pair mapped from `source` onto `dest`; all zeros when `source` has no area.
    static std::vector<float> scaleVerticesToDest(const std::vector<float>& positions, const QRectF& source,
                                                  const QRectF& dest);
};

}  // namespace vd
