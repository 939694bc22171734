// One tool the endpoint offers: its published description, its flags and its handler.
#pragma once

#include "framework/async/task.h"
#include "framework/values/json.h"

#include <nlohmann/json.hpp>

#include <functional>
#include <string>

namespace vd {

enum class McpPageLockRule { exempt, gated };

struct McpTool {
    using Handler = std::function<Task<Json>(Json arguments)>;

    std::string name;
    std::string description;
    Json inputSchema;
    Handler handler;
    bool mutates = false;
    bool requireDocument = false;
    bool writesFiles = false;
    bool destructiveHint = false;
    bool openWorldHint = false;
    bool idempotentHint = false;
    McpPageLockRule pageLockRule = McpPageLockRule::gated;

    // True only for a tool that neither mutates nor writes files and is not destructive.
    bool readOnlyHint() const { return !mutates && !writesFiles && !destructiveHint; }
    // {"name","description","inputSchema","annotations":{readOnlyHint,destructiveHint,openWorldHint,idempotentHint}}
    Json describe() const;
};

}  // namespace vd
