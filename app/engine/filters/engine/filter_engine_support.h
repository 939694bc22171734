// What the filters share around their image operations: the plain copy they answer when they
// have nothing to do, the guard that refuses a run whose pixel program cannot load, and the one
// run of a pixel program over a whole picture.
#pragma once

#include "framework/async/task.h"

#include <QImage>

#include <functional>

namespace vd {

class Shader;

// A new image with the same pixels and size, in the engine's premultiplied RGBA form.
QImage copyImage(const QImage& image);

// Runs preload (its failure ignored), then FilterRefusal "This filter could not start - try
// again" unless isReady answers true.
Task<void> ensureShaderReady(std::function<bool()> isReady, std::function<void()> preload);

// A width x height picture filled by shader (a pixel program run for every pixel on the CPU, which
// costs what the program costs), drawn without anti-aliasing off the calling thread.
Task<QImage> runPixelProgram(const Shader& shader, int width, int height);

}  // namespace vd
