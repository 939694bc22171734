/*
 * Finds QR and bar codes in a raw RGBA picture and describes each as a map for the channel. The
 * handler checks the arguments on the calling thread, then queues the work with its own copy of
 * the pixels, and the answer returns through answerFromQueue. The decoding flattens the picture to
 * one grey byte per pixel, and both the barcode reader and the QR version estimate work from that
 * same buffer.
 */
#include "runner/services/code_decoder.h"

#include "runner/services/channel_answer.h"
#include "runner/services/qr_version.h"

#include "framework/channels/channel_names.h"
#include "framework/channels/method_arguments.h"
#include "framework/channels/method_table.h"

#include <ZXing/ReadBarcode.h>

#include <limits>

namespace vd {

namespace {

// Names the format for the channel's caller. The payload is needed because the ITF format alone
// does not tell its 14-digit use from other lengths.
std::string symbologyName(ZXing::BarcodeFormat format, const std::string& payload) {
    using ZXing::BarcodeFormat;
    switch (format) {
        case BarcodeFormat::QRCode:
            return "QR";
        case BarcodeFormat::MicroQRCode:
            return "MicroQR";
        case BarcodeFormat::DataBar:
            return "GS1DataBar";
        case BarcodeFormat::DataBarExpanded:
            return "GS1DataBarExpanded";
        case BarcodeFormat::ITF:
            // 14 digits give ITF14; a 10-digit payload gives I2of5.
            return payload.size() == 14 ? "ITF14" : "I2of5";
        // UPC-A is the EAN-13 code with a leading 0, and is named so.
        case BarcodeFormat::UPCA:
            return "EAN13";
        default: {
            // "EAN-13" and its kin lose the hyphen: EAN13, EAN8, UPCE.
            std::string name = ZXing::ToString(format);
            std::erase(name, '-');
            return name;
        }
    }
}

}  // namespace

// The handler and the delivery of its answers both use this object, so it must outlive the
// channel's calls.
CodeDecoder::CodeDecoder(BinaryMessenger& messenger) {
    MethodChannel(messenger, channels::kCodeDecoder)
        .setMethodCallHandler(methodTable({
            {"decode",
             [this](const EncodableValue& arguments, const MethodResult& result) {
                 const MethodArguments args(arguments);
                 // The bytes are read only from a map; other arguments leave a null pointer and
                 // end in bad_args below.
                 const EncodableBytes* rgba = asMap(arguments) ? args.getBytes("rgba") : nullptr;
                 const std::optional<int64_t> width = args.getInt("width");
                 const std::optional<int64_t> height = args.getInt("height");
                 constexpr int64_t kMaxSide = std::numeric_limits<int>::max();
                 // Sides are bounded first, so the byte count below cannot overflow 64 bits.
                 if (!rgba || !width || !height || *width <= 0 || *height <= 0 || *width > kMaxSide ||
                     *height > kMaxSide ||
                     static_cast<uint64_t>(*width) * static_cast<uint64_t>(*height) * 4 > rgba->size()) {
                     result.error("bad_args", "decode needs rgba, width, height");
                     return;
                 }
                 // The job owns its pixels because the arguments belong to the call, which returns
                 // before the job has to run. It does not capture the decoder, so it shares no
                 // state with the UI thread.
                 answerFromQueue(
                     _queue, this, result,
                     [pixels = *rgba, w = static_cast<int>(*width), h = static_cast<int>(*height)] {
                         return ChannelAnswer::success(decode(pixels, w, h));
                     },
                     "bad_args");
             }},
        }));
}

// Expects rows without padding, four bytes to a pixel in the order red, green, blue, alpha. Bytes
// beyond width times height are ignored.
EncodableList CodeDecoder::decode(const EncodableBytes& rgba, int width, int height) {
    EncodableList codes;
    try {
        const size_t pixels = static_cast<size_t>(width) * static_cast<size_t>(height);
        // Dividing the size instead of multiplying the pixel count avoids an overflow. A 10 by 10
        // picture needs at least 400 bytes.
        if (rgba.size() / 4 < pixels) return codes;
        std::vector<uint8_t> luminance(pixels);
        for (size_t i = 0; i < pixels; ++i) {
            const uint8_t* p = rgba.data() + i * 4;
            const unsigned lum = ZXing::RGBToLum(p[0], p[1], p[2]);
            // Lays the pixel over white, so transparent areas read as background. Black at alpha 0
            // gives (0 + 65025 + 127) / 255 = 255, and at alpha 255 it gives 127 / 255 = 0. The
            // 127 rounds to the nearest value, and the result stays within a byte.
            luminance[i] = static_cast<uint8_t>((lum * p[3] + 255u * (255u - p[3]) + 127u) / 255u);
        }
        // The view only points into luminance, which must stay alive and unchanged while it is
        // read.
        const ZXing::ImageView image(luminance.data(), width, height, ZXing::ImageFormat::Lum);
        ZXing::DecodeHints hints;
        // Spends more time on the search and also tries the picture rotated, so codes lying on
        // their side can be found.
        hints.setTryHarder(true).setTryRotate(true);
        for (const ZXing::Result& found : ZXing::ReadBarcodes(image, hints)) {
            if (!found.isValid()) continue;
            const std::string payload = found.text();
            const bool qr = found.format() == ZXing::BarcodeFormat::QRCode;
            const auto& position = found.position();
            // Eight numbers, x then y for each corner in the library's order. The outline holds
            // the same points for the version estimate.
            EncodableList corners;
            std::array<PointF, 4> outline;
            for (int i = 0; i < 4; ++i) {
                corners.emplace_back(static_cast<double>(position[i].x));
                corners.emplace_back(static_cast<double>(position[i].y));
                outline[i] = {static_cast<double>(position[i].x), static_cast<double>(position[i].y)};
            }
            // A UPC-A payload gains a leading 0 to match the EAN13 name it is given: 12 digits
            // become 13.
            EncodableMap code{{"family", qr ? "qr" : "barcode"},
                              {"symbology", symbologyName(found.format(), payload)},
                              {"payload", found.format() == ZXing::BarcodeFormat::UPCA ? "0" + payload : payload},
                              {"corners", std::move(corners)}};
            if (qr) {
                const std::string level = found.ecLevel();
                // Other level texts are left out, so the key is either absent or one of these
                // four.
                if (level == "L" || level == "M" || level == "Q" || level == "H") code.set("qrEcc", level);
                // An estimate of 0 or less leaves the key out, and the code is still reported.
                if (const int version = estimateQrVersion(luminance, width, height, outline); version > 0)
                    code.set("qrVersion", int64_t{version});
            }
            codes.emplace_back(std::move(code));
        }
    } catch (const std::exception&) {
        // Codes gathered before the exception are dropped too, so the caller gets an empty list
        // rather than a partial one.
        return {};
    }
    return codes;
}

}  // namespace vd
