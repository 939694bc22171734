/*
 * Serialises a conversation by collecting the JSON of its messages in order and adding the
 * optional members that are set; encodeDesignChat then turns that into text unless the
 * conversation is empty.
 */
#include "services/studio/design_conversation.h"

#include <nlohmann/json.hpp>

namespace vd {

Json DesignConversation::toJson() const {
    Json json = Json::object();
    json["v"] = 1;
    Json list = Json::array();
    for (const DesignChatMessage& message : messages) list.push_back(message.toJson());
    json["messages"] = std::move(list);
    if (brief) json["brief"] = *brief;
    if (tier) json["tier"] = *tier;
    if (key) json["key"] = *key;
    return json;
}

const DesignConversation& DesignConversation::empty() {
    // Built once on first use and kept until the program ends, so the returned reference stays
    // valid.
    static const DesignConversation kEmpty;
    return kEmpty;
}

std::optional<std::string> encodeDesignChat(const DesignConversation& conversation) {
    if (conversation.isEmpty()) return std::nullopt;
    // No indent and no ASCII escaping; bytes that are not valid UTF-8 become U+FFFD, where the
    // default handler would throw and lose the save.
    return conversation.toJson().dump(-1, ' ', false, Json::error_handler_t::replace);
}

}  // namespace vd
