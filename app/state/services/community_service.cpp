/*
 * Asks the backend which community roles the session has and turns the JSON answer into three
 * flags. The token comes from a callback when the call is made, so a service built before sign-in
 * still sends the current one.
 */
#include "state/services/community_service.h"

#include "services/backend/parse_client.h"

#include <nlohmann/json.hpp>

namespace vd {

std::string CommunityRoles::toString() const {
    auto text = [](bool value) { return value ? std::string("true") : std::string("false"); };
    return "CommunityRoles(moderator: " + text(moderator) + ", publisher: " + text(publisher) +
           ", admin: " + text(admin) + ")";
}

CommunityRoles CommunityRoles::fromJson(const Json& value) {
    CommunityRoles roles;
    if (!value.is_object()) return roles;
    auto isTrue = [&](const char* key) {
        const auto it = value.find(key);
        // The number 1 or the string "true" counts as false; the type is tested first because
        // get<bool> throws on other types.
        return it != value.end() && it->is_boolean() && it->get<bool>();
    };
    roles.moderator = isTrue("moderator");
    roles.publisher = isTrue("publisher");
    roles.admin = isTrue("admin");
    return roles;
}

CommunityService::CommunityService(std::shared_ptr<ParseClient> client,
                                   std::function<std::optional<std::string>()> sessionToken)
    : _client(client ? std::move(client) : std::make_shared<ParseClient>()), _sessionToken(std::move(sessionToken)) {}

Task<CommunityRoles> CommunityService::getMyRoles() {
    const std::string token = _sessionToken ? _sessionToken().value_or("") : "";
    // This copy keeps the client alive if the service is destroyed during the call.
    auto client = _client;
    const Json answer = co_await client->callFunction("getMyRoles", Json::object(), token);
    co_return CommunityRoles::fromJson(answer);
}

}  // namespace vd
