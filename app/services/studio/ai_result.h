// One picture an AI feature produced for a document, and a document's list of them.
#pragma once

#include "framework/values/json.h"

#include <nlohmann/json.hpp>  // Json members need the complete type

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace vd {

// `appIcon` marks the AppIcon concept pictures; the others name the features that file results.
enum class AiResultSource { appIcon, generate, edit, expand, reimagine };

std::string_view aiResultSourceName(AiResultSource source);

struct AiResult {
    std::string id;
    AiResultSource source = AiResultSource::generate;
    std::string bytes;  // the encoded picture
    std::string sha;    // content hash; names the archive entry
    int64_t createdAt = 0;
    std::optional<std::string> prompt{};
    std::optional<std::string> model{};
    int width = 0;  // 0: not set
    int height = 0;
    Json extra = Json::object();  // feature values, e.g. an AppIcon concept's "setId" and "index"

    // "png", "jpg" or "webp" by the leading bytes, else "bin".
    std::string extension() const;

    bool operator==(const AiResult& other) const = default;

    // "id", "source", "sha", "ext", "createdAt", "prompt" and "model" (null when absent), then
    // "width", "height" when above 0 and "extra" when not empty.
    Json toIndexJson() const;
};

// Newest first.
struct DocumentAiResults {
    std::vector<AiResult> items{};

    bool isEmpty() const { return items.empty(); }
    bool operator==(const DocumentAiResults& other) const = default;

    static const DocumentAiResults& empty();
};

}  // namespace vd
