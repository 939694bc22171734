// How the served catalog reaches the backend.
#pragma once

#include "framework/async/task.h"
#include "framework/values/json.h"

#include <nlohmann/json.hpp>  // the answer holds its rows by value

#include <cstdint>
#include <optional>

namespace vd {

// One served answer: rows by id in the catalog's row format, and the backend's version of them.
struct ShowcaseServedAnswer {
    Json assets = Json::object();
    int64_t version = 0;
};

class ShowcaseCatalogDoor {
  public:
    virtual ~ShowcaseCatalogDoor() = default;
    // None when nothing changed since `since` or the answer is malformed; a failed call throws.
    virtual Task<std::optional<ShowcaseServedAnswer>> fetch(int64_t since) = 0;
};

}  // namespace vd
