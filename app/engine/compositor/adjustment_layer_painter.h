// Adjustment layers grading what lies below them: the snapshot of the siblings beneath (over the
// document background at the top level) graded and drawn back over the document rectangle, at
// the layer's opacity and blend mode and within its mask. Grading itself is the grader's, which
// its owner installs; until then an adjustment layer grades nothing. UI thread.
#pragma once

#include "engine/compositor/compositor_seams.h"

#include <QImage>
#include <QRectF>

#include <functional>
#include <optional>
#include <vector>

namespace vd {

class AdjustmentLayer;

// The image graded by the layer's adjustments, of the image's size; none: nothing to grade with.
using AdjustmentGrader = std::function<std::optional<QImage>(const QImage& image, const AdjustmentLayer& layer)>;
void setAdjustmentGrader(AdjustmentGrader grader);
std::optional<QImage> gradeToImage(const QImage& image, const AdjustmentLayer& layer);

// True when the layer draws nothing: hidden, identity adjustments or opacity at or below 0.
bool adjustmentIsInert(const AdjustmentLayer& layer);

// The sibling step's adjustment layer over the snapshot below it.
void paintAdjustmentLayer(Canvas& canvas, const SiblingStep& step);

// Replaces destRect of the current layer with the backdrop graded at the layer's composite alpha
// and blend mode, limited to the mask alpha (drawn into maskRect; ungraded outside it) and the
// gate (covering destRect).
void paintAdjustmentOverBackdrop(Canvas& canvas, const QImage& backdrop, const AdjustmentLayer& layer,
                                 const QRectF& destRect, const QImage* maskAlpha, const QRectF& maskRect,
                                 const QImage* gate = nullptr);

// Whether the list holds a visible, unclipped, non-identity adjustment above opacity 0.
bool hasDocumentScopeAdjustment(const std::vector<LayerPtr>& layers);

}  // namespace vd
