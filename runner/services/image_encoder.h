// com.tessaryn/image-encoder: lists the image types the system can write (as MIME types) and
// encodes straight RGBA into any of them.
#pragma once

#include "framework/async/serial_queue.h"
#include "framework/channels/encodable_value.h"

#include <QObject>

#include <cstdint>
#include <string>

namespace vd {

class BinaryMessenger;

class ImageEncoder : public QObject {
  public:
    explicit ImageEncoder(BinaryMessenger& messenger);
    ~ImageEncoder() override;

    // Every MIME type the image writer supports, in its order.
    static EncodableList writableTypes();
    // The file bytes of rgba (width × height, straight, rows top first) as type; quality 0..1
    // (a value outside is limited to it, not-a-number gives 1). Throws std::runtime_error with
    // the message the channel answers.
    static EncodableBytes encode(const EncodableBytes& rgba, int64_t width, int64_t height, const std::string& type,
                                 double quality, bool lossless);

  private:
    SerialQueue _queue;
};

}  // namespace vd
