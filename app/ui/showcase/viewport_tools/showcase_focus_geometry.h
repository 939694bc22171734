// Where the parts of the focus mark lie in the viewport, which of them a position is on, the
// focus offset's text and the depth of field the ruler shows.
#pragma once

#include "services/showcase/camera/showcase_focus_mark.h"

#include <QPointF>
#include <QRectF>
#include <QString>

#include <optional>

namespace vd {

// p: the focus point, r: the aperture ring radius, both in viewport pixels.
QRectF showcaseFocusRulerRect(QPointF p, double r);
// The ruler grown to take the depth-of-field bar and the caption under it.
QRectF showcaseFocusRulerHitRect(QPointF p, double r);
// The ring's knob, up and to the right.
QPointF showcaseFocusKnob(QPointF p, double r);
std::optional<ShowcaseFocusHandle> showcaseFocusHit(QPointF position, QPointF p, double r);

// "+1.2 mm", "0.0 mm", "-2.0 mm": millimetres to a tenth, halves away from zero.
QString showcaseFocusOffsetLabel(double metres);

// The sharp range around the focus distance, in metres relative to it; far is +infinity when the
// range reaches to infinity.
struct ShowcaseDepthOfField {
    double nearOffsetM = 0;
    double farOffsetM = 0;
};

// s: focus distance (m), fStop, blurAmount: the lens's blur scale (0..1), focalLengthMm on the
// 24 mm sensor, exportHeight: the export frame's height in pixels (one pixel is the tolerance).
ShowcaseDepthOfField showcaseDepthOfField(double s, double fStop, double blurAmount, double focalLengthMm,
                                          int exportHeight);

}  // namespace vd
