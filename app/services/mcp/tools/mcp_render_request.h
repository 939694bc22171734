// What a render request asks for, read from the tool's arguments, and where its files go.
#pragma once

#include "framework/values/json.h"

#include <cstdint>
#include <optional>
#include <string>
#include <variant>

namespace vd {

enum class ShowcaseMcpFormat { png, mp4 };

struct McpRenderRequest {
    ShowcaseMcpFormat format = ShowcaseMcpFormat::png;
    bool fourK = false;
    // Rounded to the nearest whole millisecond; clamped to the timeline when it is rendered.
    int64_t timeMs = 0;
};

// The request, or the error result that refuses it. A "timeMs" that is not a number throws.
std::variant<McpRenderRequest, Json> parseMcpRenderRequest(const Json& arguments);

// The frame or video file inside folder, named after the brief made safe as a file name ("App icon"
// when nothing is left), so that a brief name never leads out of the folder.
std::string mcpShowcaseRenderFile(const std::string& folder, const std::string& briefName, ShowcaseMcpFormat format,
                                  int64_t timeMs);

// file when nothing is there yet, else the first free "<name> 2.<ext>", "<name> 3.<ext>", ...:
// a render never replaces an earlier one.
std::string mcpUnusedRenderFile(const std::string& file);

}  // namespace vd
