// What a frame's mask child gives its frame: an alpha for the content and an outline for the
// border, and how the border strokes that outline.
#pragma once

#include "framework/canvas/paint.h"

#include <QPainterPath>
#include <QTransform>

#include <optional>

namespace vd {

class Canvas;
class EditorLayer;
struct FrameBorder;

// The outline of a shape layer, or of a closed path layer of three or more anchors, mapped by
// `toFrame` (the mask layer's transform); none for any other layer. Free of painting state.
std::optional<QPainterPath> frameMaskOutline(const EditorLayer& mask, const QTransform& toFrame);

// Paints the mask layer's alpha on a canvas set to its transform: a shape or closed path as an
// opaque outline, a picture by its own alpha; any other layer masks everything out.
void paintFrameMaskAlpha(Canvas& canvas, const EditorLayer& mask);

// The outline itself for a solid border, an evenly spaced dash of it for the others.
QPainterPath frameBorderStrokePath(const FrameBorder& border, const QPainterPath& outline);

// The border's stroke: its width and colour, round joins, round caps only for dots.
Paint frameBorderPaint(const FrameBorder& border);

}  // namespace vd
