// The signed-in account's community roles, read from the backend.
#pragma once

#include "framework/async/task.h"
#include "framework/values/json.h"

#include <functional>
#include <memory>
#include <optional>
#include <string>

namespace vd {

class ParseClient;

struct CommunityRoles {
    bool moderator = false;
    bool publisher = false;
    bool admin = false;

    bool operator==(const CommunityRoles&) const = default;
    std::string toString() const;
    // Each role is true only when its member is the boolean true.
    static CommunityRoles fromJson(const Json& value);
};

class CommunityService {
  public:
    // Without a client it makes its own with the default time-out.
    CommunityService(std::shared_ptr<ParseClient> client, std::function<std::optional<std::string>()> sessionToken);
    Task<CommunityRoles> getMyRoles();

  private:
    std::shared_ptr<ParseClient> _client;
    std::function<std::optional<std::string>()> _sessionToken;
};

}  // namespace vd
