#include "runner/services/vision_text_recognition.h"

#include "framework/async/worker_pool.h"
#include "framework/channels/channel_names.h"
#include "framework/channels/method_arguments.h"
#include "framework/channels/method_table.h"
#include "framework/logging/log.h"

#include <QPainter>

#include <omp.h>
#include <tesseract/baseapi.h>
#include <tesseract/resultiterator.h>

#include <algorithm>
#include <memory>

namespace vd {

namespace {

constexpr double kMinimumLineHeight = 0.008;

std::string trimmed(const char* text) {
    std::string line = text ? text : "";
    const size_t end = line.find_last_not_of(" \t\r\n");
    line.erase(end == std::string::npos ? 0 : end + 1);
    const size_t start = line.find_first_not_of(" \t");
    return start == std::string::npos ? std::string() : line.substr(start);
}

}  // namespace

void VisionTextRecognition::registerChannel(BinaryMessenger& messenger) {
    MethodChannel(messenger, channels::kTextRecognition)
        .setMethodCallHandler(methodTable({
            {"recognize",
             [](const EncodableValue& arguments, const MethodResult& result) {
                 const EncodableBytes* bytes =
                     asMap(arguments) ? MethodArguments(arguments).getBytes("bytes") : nullptr;
                 if (!bytes) {
                     result.error("BAD_IMAGE", "the bytes could not be decoded");
                     return;
                 }
                 // Decoding a large picture is slow too, so it happens on the worker as well.
                 WorkerPool::shared().post([result, bytes = *bytes] {
                     const std::optional<QImage> picture = decodePicture(bytes);
                     if (!picture)
                         result.error("BAD_IMAGE", "the bytes could not be decoded");
                     else
                         result.success(recognize(*picture));
                 });
             }},
        }));
}

std::optional<QImage> VisionTextRecognition::decodePicture(const EncodableBytes& bytes) {
    QImage picture;
    if (bytes.empty() ||
        !picture.loadFromData(bytes.data(), static_cast<int>(std::min<size_t>(bytes.size(), INT_MAX))) ||
        picture.isNull())
        return std::nullopt;
    return picture;
}

EncodableList VisionTextRecognition::recognize(const QImage& picture) {
    EncodableList lines;
    try {
        // Transparent parts read as white paper.
        QImage grey(picture.size(), QImage::Format_Grayscale8);
        grey.fill(Qt::white);
        {
            QPainter painter(&grey);
            painter.drawImage(0, 0, picture);
        }
        const double width = grey.width();
        const double height = grey.height();

        // Requests already run side by side on the workers; Tesseract's own threads would only
        // spin against them (ten times slower on a busy machine). Its network asks for four
        // threads on every step whatever the thread count says; with no active levels each
        // region runs on the calling thread.
        omp_set_max_active_levels(0);
        tesseract::TessBaseAPI api;
        if (api.Init(nullptr, "eng") != 0) {
            logWarning("VisionTextRecognition", "the English recognition data is missing");
            return lines;
        }
        api.SetPageSegMode(tesseract::PSM_AUTO);
        api.SetImage(grey.constBits(), grey.width(), grey.height(), 1, static_cast<int>(grey.bytesPerLine()));
        if (api.Recognize(nullptr) != 0) return lines;
        std::unique_ptr<tesseract::ResultIterator> line(api.GetIterator());
        if (!line) return lines;
        constexpr auto kLevel = tesseract::RIL_TEXTLINE;
        do {
            int left = 0, top = 0, right = 0, bottom = 0;
            if (!line->BoundingBox(kLevel, &left, &top, &right, &bottom)) continue;
            if (bottom - top < kMinimumLineHeight * height) continue;
            std::unique_ptr<char[]> utf8(line->GetUTF8Text(kLevel));
            const std::string text = trimmed(utf8.get());
            if (text.empty()) continue;
            const double confidence = std::clamp(line->Confidence(kLevel) / 100.0, 0.0, 1.0);
            lines.emplace_back(EncodableMap{{"text", text},
                                            {"confidence", confidence},
                                            {"left", left / width},
                                            {"top", top / height},
                                            {"width", (right - left) / width},
                                            {"height", (bottom - top) / height}});
        } while (line->Next(kLevel));
    } catch (const std::exception& error) {
        logFailure("VisionTextRecognition", "text recognition failed", error);
        return {};
    }
    return lines;
}

}  // namespace vd
