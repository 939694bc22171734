/*
 * Asks the fonts channel for family names and for the face files of one family, with opposite ways
 * of failing. The name list falls back as a whole to a built-in one and is cached, whereas a face
 * query keeps what it could decode and asks again on each call.
 */
#include "services/channel_clients/font_service.h"

#include "framework/channels/channel_names.h"
#include "framework/channels/method_channel.h"

namespace vd {

const std::vector<std::string>& FontService::fallbackFamilies() {
    static const std::vector<std::string> families = {"Arial",           "Courier New", "Georgia", "Helvetica",
                                                      "Helvetica Neue",  "Menlo",       "Monaco",  "SF Pro",
                                                      "Times New Roman", "Verdana"};
    return families;
}

Task<std::vector<std::string>> FontService::getAvailableFontFamilies() {
    // Two calls that overlap before the first answer both ask the channel; the later one to finish
    // overwrites the cache.
    if (_families) co_return *_families;
    std::vector<std::string> families;
    try {
        MethodChannel channel(_messenger, channels::kFonts);
        Task<MethodResponse> request = channel.invoke("getAvailableFontFamilies", EncodableValue());
        const MethodResponse response = co_await request;
        // The throws in this block lead to the catch below, so each bad answer ends in the same
        // fallback.
        if (response.kind != MethodResponse::Kind::Success) throw std::runtime_error("fonts channel unavailable");
        if (const auto* list = response.result.getIf<EncodableList>()) {
            for (const auto& item : *list) {
                const auto* name = item.getIf<std::string>();
                // One entry that is not text discards the names gathered so far as well.
                if (!name) throw std::runtime_error("a family name is not text");
                families.push_back(*name);
            }
        } else if (!response.result.isNull()) {
            // A null result does not come here: it leaves the list empty, and that empty list is
            // cached as a valid answer.
            throw std::runtime_error("the family list is not a list");
        }
    } catch (...) {
        // Assigned rather than appended, so a partly filled list is never mixed with the fallback.
        families = fallbackFamilies();
    }
    _families = families;
    co_return families;
}

Task<std::vector<NativeFontFace>> FontService::getFontFaceFiles(std::string family) {
    std::vector<NativeFontFace> faces;
    // Declared outside the try so that it can still be read once the call has succeeded.
    MethodResponse response;
    try {
        MethodChannel channel(_messenger, channels::kFonts);
        EncodableMap arguments{{EncodableValue(std::string("family")), EncodableValue(family)}};
        Task<MethodResponse> request = channel.invoke("getFontFaceFiles", EncodableValue(std::move(arguments)));
        response = co_await request;
    } catch (...) {
        co_return faces;
    }
    if (response.kind != MethodResponse::Kind::Success) co_return faces;
    const auto* list = response.result.getIf<EncodableList>();
    if (!list) co_return faces;
    for (const auto& item : *list) {
        const auto* map = item.getIf<EncodableMap>();
        if (!map) continue;
        try {
            // Caught per face inside the loop; a catch around the loop would lose the faces after
            // the bad one.
            faces.push_back(NativeFontFace::fromMap(*map));
        } catch (const FontFaceFormatError&) {
            // A face the host described badly; the family's other faces still count.
        }
    }
    co_return faces;
}

}  // namespace vd
