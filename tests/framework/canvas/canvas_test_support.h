// Pixel helpers shared by the canvas tests.
#pragma once

#include <QImage>
#include <QString>

#include <array>
#include <cstdint>

namespace vd::test {

using Rgba = std::array<int, 4>;  // premultiplied bytes R, G, B, A

// A transparent premultiplied RGBA image.
QImage blankCanvasImage(int width, int height);

Rgba pixelAt(const QImage& image, int x, int y);
void setPixel(QImage& image, int x, int y, const Rgba& rgba);

// Largest difference of any channel over two images of the same size.
int maxChannelDifference(const QImage& a, const QImage& b);

// Writes image to the suite's output folder and returns the file path.
QString savePicture(const QImage& image, const QString& name);

}  // namespace vd::test
