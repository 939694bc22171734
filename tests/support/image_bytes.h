// Pictures as the bytes of a file, for suites that feed decoders.
#pragma once

#include <QBuffer>
#include <QByteArray>
#include <QImage>

namespace vd::test {

inline QByteArray pngOf(const QImage& image) {
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes;
}

}  // namespace vd::test
