// What the filters share around their image operations: the plain copy they answer when they
// have nothing to do, and the guard that refuses a run whose pixel program cannot load.
#pragma once

#include "framework/async/task.h"

#include <QImage>

#include <functional>

namespace vd {

// A new image with the same pixels and size, in the engine's premultiplied RGBA form.
QImage copyImage(const QImage& image);

// Runs preload (its failure ignored), then FilterRefusal "This filter could not start - try
// again" unless isReady answers true.
Task<void> ensureShaderReady(std::function<bool()> isReady, std::function<void()> preload);

}  // namespace vd
