// A document's conversation with the design assistant, and its archive entry "ai_chat.json".
#pragma once

#include "framework/values/json.h"

#include <nlohmann/json.hpp>  // Json members need the complete type
#include "services/studio/design_chat_message.h"

#include <optional>
#include <string>
#include <vector>

namespace vd {

struct DesignConversation {
    std::vector<DesignChatMessage> messages{};
    std::optional<Json> brief{};
    std::optional<Json> tier{};
    std::optional<std::string> key{};

    // No messages, no brief and no tier; a key alone keeps nothing worth saving.
    bool isEmpty() const { return messages.empty() && !brief && !tier; }
    bool operator==(const DesignConversation& other) const = default;

    // {"v": 1, "messages": [...]}, then "brief", "tier" and "key" when present.
    Json toJson() const;

    static const DesignConversation& empty();
};

// The UTF-8 compact JSON of the conversation, or nothing when it is empty.
std::optional<std::string> encodeDesignChat(const DesignConversation& conversation);

}  // namespace vd
