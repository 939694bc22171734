// Calls the backend's cloud functions: POST base/functions/<name> with the JSON parameters,
// answering the `result` object or throwing ParseException.
#pragma once

#include "framework/async/task.h"
#include "framework/values/json.h"

#include <chrono>
#include <memory>
#include <string>

class QNetworkAccessManager;

namespace vd {

class ParseClient {
  public:
    explicit ParseClient(std::chrono::milliseconds timeout = std::chrono::seconds(30));
    ~ParseClient();
    ParseClient(const ParseClient&) = delete;
    ParseClient& operator=(const ParseClient&) = delete;

    // Calls may overlap; each is independent and never retried.
    Task<Json> callFunction(std::string name, Json params, std::string sessionToken = {});
    // No call may follow.
    void close();

  private:
    std::unique_ptr<QNetworkAccessManager> _network;
    std::chrono::milliseconds _timeout;
};

}  // namespace vd
