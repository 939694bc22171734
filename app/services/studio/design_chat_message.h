// One message of the conversation with the design assistant.
#pragma once

#include "framework/values/json.h"

#include <nlohmann/json.hpp>  // Json members need the complete type

#include <chrono>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace vd {

enum class DesignChatRole { user, assistant, system };
enum class DesignChatStatus { done, pending, streaming, failed, cancelled };

std::string_view designChatRoleName(DesignChatRole role);
std::string_view designChatStatusName(DesignChatStatus status);

// A moment with microseconds, written as UTC ("…Z") or as the local wall-clock time without an
// offset.
struct DesignChatTime {
    std::chrono::sys_time<std::chrono::microseconds> instant{};
    bool utc = true;

    bool operator==(const DesignChatTime& other) const = default;
    // "2024-05-01T12:30:45.120Z"; ".120456" when the microseconds are not zero.
    std::string toIso8601() const;
};

struct DesignChatChoice {
    std::string id;
    std::string label;
    bool brandOption = false;

    bool operator==(const DesignChatChoice& other) const = default;
    // {"id", "label", "brandOption": true only when set}.
    Json toJson() const;
};

struct DesignChatMessage {
    std::string id;
    DesignChatRole role = DesignChatRole::user;
    std::string text;
    DesignChatTime at{};
    std::optional<Json> run{};
    std::optional<Json> page{};
    std::vector<Json> pages{};
    DesignChatStatus status = DesignChatStatus::done;
    std::vector<Json> thumbs{};
    std::vector<DesignChatChoice> choices{};
    std::optional<Json> ans{};

    bool operator==(const DesignChatMessage& other) const = default;
    // "id", "role", "text" when not empty, "at", then the optional members when set; "status" only
    // when not done.
    Json toJson() const;
};

}  // namespace vd
