// Adjustment layers grading what lies below them: the snapshot of the siblings beneath (over the
// document background at the top level) graded and drawn back over the document rectangle, at
// the layer's opacity and blend mode and within its mask. Grading itself is the grader's, which
// its owner installs; until then an adjustment layer grades nothing. Recorded on the UI thread:
// what lies below is recorded there, and rastered, graded and drawn when the recording plays.
#pragma once

#include "engine/compositor/compositor_seams.h"
#include "framework/canvas/blend_mode.h"

#include <QImage>
#include <QRectF>

#include <functional>
#include <optional>
#include <vector>

namespace vd {

class AdjustmentLayer;

// The image graded, of the image's size; none: nothing to grade with. Holds values only and runs
// on any thread.
using AdjustmentGrade = std::function<std::optional<QImage>(const QImage& image)>;
// The layer's grade, with what it needs read now from the caches of the recording thread; none:
// the layer grades nothing.
using AdjustmentGrader = std::function<AdjustmentGrade(const AdjustmentLayer& layer)>;
void setAdjustmentGrader(AdjustmentGrader grader);

// What drawing an adjustment over a backdrop needs, read from the layer at recording.
struct AdjustmentDraw {
    AdjustmentGrade grade;
    double alpha = 1;
    BlendMode mode = BlendMode::srcOver;
    // Where the mask lets the grade through (drawn into maskRect); none: everywhere.
    std::optional<QImage> maskAlpha;
    QRectF maskRect;
};
// None when the layer draws nothing or no grader is installed.
std::optional<AdjustmentDraw> adjustmentDrawOf(const AdjustmentLayer& layer, const QImage* maskAlpha,
                                               const QRectF& maskRect);

// True when the layer draws nothing: hidden, identity adjustments or opacity at or below 0.
bool adjustmentIsInert(const AdjustmentLayer& layer);

// The sibling step's adjustment layer over the snapshot below it.
void paintAdjustmentLayer(Canvas& canvas, const SiblingStep& step);

// Replaces destRect of the current layer with the backdrop graded at the layer's composite alpha
// and blend mode, limited to the mask alpha (ungraded outside it) and the gate (covering
// destRect). Any thread.
void paintAdjustmentOverBackdrop(Canvas& canvas, const QImage& backdrop, const AdjustmentDraw& draw,
                                 const QRectF& destRect, const QImage* gate = nullptr);

// Whether the list holds a visible, unclipped, non-identity adjustment above opacity 0.
bool hasDocumentScopeAdjustment(const std::vector<LayerPtr>& layers);

}  // namespace vd
