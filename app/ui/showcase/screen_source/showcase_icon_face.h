// An app tile showing a picture of an icon (the own icon, or one of the user's other apps), and
// the small round remove button that sits on its corner.
#pragma once

#include "core/theme/tessaryn_palette.h"

#include <QImage>
#include <QRectF>

#include <cmath>
#include <functional>
#include <optional>
#include <string>

class QObject;
class QPainter;

namespace vd {

// Corner radius of a face of the given size.
inline double showcaseIconFaceRadius(double size) {
    return 0.225 * size;
}
// Width in pixels a face of the given size decodes its picture at.
inline int showcaseIconFaceDecodeWidth(double size) {
    return static_cast<int>(std::lround(3.0 * size));
}

// The picture for a face: its centred square, which the face shows, decoded off the UI thread at
// three times the face's size and shared by every face showing the file at that size. `landed`
// hears it (null when it cannot be read) on the UI thread, unless `owner` has gone by then.
void showcaseLoadIconFacePicture(QObject* owner, std::string path, double size, std::function<void(QImage)> landed);

// Paints the face into box (a square): input background, clipped corners, and with a path the
// picture covering the square under a soft shadow (a picture glyph when picture is null).
// Without a path the caller draws its placeholder over it.
void paintShowcaseIconFace(QPainter& painter, const QRectF& box, bool hasPath, const QImage& picture,
                           const TessarynPalette& palette);

// The remove dot: a circle of 18 in the text colour with a ring and a cross in the surface colour.
void paintShowcaseRemoveDot(QPainter& painter, const QRectF& box, const TessarynPalette& palette);

}  // namespace vd
