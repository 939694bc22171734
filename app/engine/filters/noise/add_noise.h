// Add Noise: uniform or Gaussian noise added to the straight colour, the same for all three
// channels or per channel, from a generator seeded by the image size so a layer's grain repeats
// from run to run. Alpha never changes.
#pragma once

#include "framework/async/task.h"

#include <QByteArray>
#include <QImage>

#include <cstdint>

namespace vd {

struct FilterRunContext;

enum class NoiseDistribution { uniform, gaussian };

struct AddNoiseArgs {
    QByteArray bytes;  // packed premultiplied RGBA
    double amount = 0;  // 1 = a spread of 255 levels
    bool gaussian = false;
    bool monochromatic = false;
    std::uint64_t seed = 0;
};

// amount a fraction (1 = 100 %); at most 0.001 answers the image unchanged.
Task<QImage> addNoise(QImage image, NoiseDistribution distribution, bool monochromatic,
                      const FilterRunContext& context, double amount);
// The seed of a width x height image.
std::uint64_t addNoiseSeed(int width, int height);
QByteArray addNoiseBytes(AddNoiseArgs args);

}  // namespace vd
