// What the filters share around their image operations: the plain copy they answer when they
// have nothing to do, the guard that refuses a run whose pixel program cannot load, and the one
// draw of a pixel program over a whole picture.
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

// A width x height picture filled by shader, drawn without anti-aliasing.
Task<QImage> drawShaderFilled(const Shader& shader, int width, int height);

}  // namespace vd
