// com.tessaryn/text-recognition: the lines of text in an encoded picture, read with
// Tesseract off the UI thread, each with its confidence and its box as fractions of the picture.
#pragma once

#include "framework/channels/encodable_value.h"

#include <QImage>

#include <optional>

namespace vd {

class BinaryMessenger;

class VisionTextRecognition {
  public:
    static void registerChannel(BinaryMessenger& messenger);

    // The picture in the bytes, or none when they do not decode.
    static std::optional<QImage> decodePicture(const EncodableBytes& bytes);
    // {text, confidence 0..1, left, top, width, height} per line, top to bottom; lines lower
    // than 0.008 of the picture's height are left out. A failure reads no lines.
    static EncodableList recognize(const QImage& picture);
};

}  // namespace vd
