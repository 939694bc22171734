// Reduce Noise: optional JPEG deblocking, optional per-channel smoothing, edge-preserving
// smoothing of the luminance (Surface Blur's band work on a one-channel plane), smoothing of the
// two colour-difference channels and an optional sharpening of the luminance.
#pragma once

#include "framework/async/task.h"

#include <QImage>

#include <optional>
#include <utility>
#include <vector>

namespace vd {

struct FilterRunContext;

struct ReduceNoiseSettings {
    double strength = 0;           // 0..10
    double preserveDetails = 0;    // 0..1
    double reduceColorNoise = 0;   // 0..1
    double sharpenDetails = 0;     // 0..1
    bool removeJpegArtifact = false;
    // Red, green, blue (strength 0..10, preserve details 0..1), in advanced mode only.
    std::optional<std::vector<std::pair<double, double>>> channels;
};

int reduceNoiseRadius(double strength);
int reduceNoiseThreshold(double strength, double preserveDetails);

// gridX, gridY: the JPEG block grid's offset (minus the content origin inside the image).
// processors: 0 plans for the host's.
Task<QImage> reduceNoise(QImage image, ReduceNoiseSettings settings, int gridX, int gridY,
                         const FilterRunContext& context, double pixelsPerUnit, int processors = 0);

}  // namespace vd
