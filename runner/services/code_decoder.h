// com.tessaryn/code_decoder: QR codes and linear barcodes in an RGBA picture, read with
// zxing-cpp one request at a time on the decoder's own queue.
#pragma once

#include "framework/async/serial_queue.h"
#include "framework/channels/encodable_value.h"

#include <QObject>

namespace vd {

class BinaryMessenger;

class CodeDecoder : public QObject {
  public:
    explicit CodeDecoder(BinaryMessenger& messenger);

    // One map {family, symbology, payload, corners, qrEcc?, qrVersion?} per readable code;
    // straight-alpha pixels are seen over white. Never fails: a failure finds nothing.
    static EncodableList decode(const EncodableBytes& rgba, int width, int height);

  private:
    SerialQueue _queue;
};

}  // namespace vd
