/*
 * Reads a tool call's arguments into a render request and chooses the path for its output. An
 * unknown format or resolution comes back as an error result, while a time of the wrong type
 * throws, so a caller has to handle both. Naming takes two steps: the path is first composed
 * without touching the disk, then checked against the disk and numbered until it is free.
 */
#include "services/mcp/tools/mcp_render_request.h"

#include "core/utils/file_name_sanitizer.h"
#include "services/mcp/protocol/mcp_tool_result.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <stdexcept>

namespace vd {

std::variant<McpRenderRequest, Json> parseMcpRenderRequest(const Json& arguments) {
    static const Json none;
    // Static because member returns a reference that must outlive the lambda call. A missing key
    // and an explicit null both read as null and so keep the default.
    const auto member = [&arguments](const char* key) -> const Json& {
        if (!arguments.is_object()) return none;
        const auto found = arguments.find(key);
        return found == arguments.end() ? none : *found;
    };
    McpRenderRequest request;
    const Json& format = member("format");
    if (!format.is_null()) {
        if (format == "png")
            request.format = ShowcaseMcpFormat::png;
        else if (format == "mp4")
            request.format = ShowcaseMcpFormat::mp4;
        else
            return mcpToolResult("format must be png or mp4", true);
    }
    const Json& resolution = member("resolution");
    if (!resolution.is_null()) {
        if (resolution == "4k")
            request.fourK = true;
        else if (resolution != "1080p")
            return mcpToolResult("resolution must be 1080p or 4k", true);
    }
    const Json& time = member("timeMs");
    if (!time.is_null()) {
        if (!time.is_number() || !std::isfinite(time.get<double>()))
            throw std::invalid_argument("timeMs must be a number");
        // Clamped before the cast, since converting a double outside int64_t's range is undefined.
        // 1499.6 becomes 1500; -20 becomes -1 here and 0 below.
        const double rounded = std::round(time.get<double>());
        // Anything beyond the longest timeline clamps to its end later; keep the value in range now.
        request.timeMs = static_cast<int64_t>(std::clamp(rounded, -1.0, 1.0e9));
        if (request.timeMs < 0) request.timeMs = 0;
    }
    return request;
}

std::string mcpShowcaseRenderFile(const std::string& folder, const std::string& briefName, ShowcaseMcpFormat format,
                                  int64_t timeMs) {
    std::string base = sanitizeFolderNameOrEmpty(briefName);
    if (base.empty()) base = "App icon";
    std::string file = folder;
    file.append("/").append(base).append(" showcase");
    if (format == ShowcaseMcpFormat::mp4) return file.append(".mp4");
    char seconds[32];
    // 1500 ms gives " 1.50s.png". Times that differ by less than 10 ms can share a name.
    std::snprintf(seconds, sizeof seconds, " %.2fs.png", static_cast<double>(timeMs) / 1000.0);
    return file.append(seconds);
}

std::string mcpUnusedRenderFile(const std::string& file) {
    namespace fs = std::filesystem;
    const fs::path path(file);
    const auto taken = [](const fs::path& candidate) {
        std::error_code error;
        // A dangling link counts as taken: writing through it would land elsewhere.
        return fs::symlink_status(candidate, error).type() != fs::file_type::not_found;
    };
    if (!taken(path)) return file;
    // Only the last extension is split off: "App icon showcase 1.50s.png" is followed by "App icon
    // showcase 1.50s 2.png".
    const std::string stem = (path.parent_path() / path.stem()).string();
    const std::string extension = path.extension().string();
    for (int counter = 2;; ++counter) {
        const std::string candidate = stem + " " + std::to_string(counter) + extension;
        if (!taken(candidate)) return candidate;
    }
}

}  // namespace vd
