/*
 * Builds the registry of application tools from one static table that fixes their names, order and
 * flags. For each name in the table it takes the supplied definition, or else a stub whose handler
 * answers with an "unavailable" error, and stamps the table's flags on it. Definitions the table
 * does not know are appended with the flags they came with.
 */
#include "services/mcp/lifecycle/vireldeck_mcp_tools.h"

#include "services/mcp/protocol/mcp_tool_result.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <stdexcept>

namespace vd {

namespace {

// Rows fill these fields by position, so swapping two of the bools compiles and silently changes a
// tool. The undo row (true, true, false, true) reads: mutates, needs a document, writes no files,
// is destructive.
struct ToolFlags {
    const char* name;
    bool mutates;
    bool requireDocument;
    bool writesFiles;
    bool destructive;
    McpPageLockRule rule;
};

constexpr McpPageLockRule gated = McpPageLockRule::gated;
constexpr McpPageLockRule exempt = McpPageLockRule::exempt;

// A row is enough to publish a name: until a definition is given, the tool appears as a stub.
constexpr ToolFlags toolFlags[] = {
    {"get_project", false, false, false, false, gated},
    {"new_project", true, false, false, false, gated},
    {"open_project", true, false, false, false, gated},
    {"save_project", true, false, true, true, gated},
    {"list_showcase_templates", false, false, false, false, gated},
    {"get_showcase", false, true, false, false, gated},
    {"apply_showcase_template", true, true, false, false, exempt},
    {"set_showcase_timeline", true, true, false, false, exempt},
    {"render_appicon_showcase", false, true, true, false, gated},
    {"undo", true, true, false, true, gated},
    {"redo", true, true, false, false, gated},
};

const ToolFlags* flagsOf(const std::string& name) {
    for (const auto& flags : toolFlags)
        if (name == flags.name) return &flags;
    // Null is how buildVireldeckMcpTools recognizes a tool from outside the table; any other
    // result points into the table and stays valid.
    return nullptr;
}

McpTool withFlags(McpTool tool, const ToolFlags& flags) {
    tool.mutates = flags.mutates;
    tool.requireDocument = flags.requireDocument;
    tool.writesFiles = flags.writesFiles;
    tool.destructiveHint = flags.destructive;
    // These two hints are the same for each tool in the table, whatever its definition said.
    tool.openWorldHint = false;
    tool.idempotentHint = false;
    tool.pageLockRule = flags.rule;
    return tool;
}

}  // namespace

const std::vector<std::string>& vireldeckMcpToolNames() {
    static const std::vector<std::string> names = [] {
        std::vector<std::string> out;
        for (const auto& flags : toolFlags) out.emplace_back(flags.name);
        return out;
    }();
    return names;
}

McpTool vireldeckMcpToolStub(const std::string& name) {
    const ToolFlags* flags = flagsOf(name);
    // Only a direct caller can get here: buildVireldeckMcpTools passes names taken from the table.
    if (!flags) throw std::invalid_argument("no such application tool: " + name);
    McpTool tool;
    tool.name = name;
    tool.inputSchema = Json{{"type", "object"}, {"properties", Json::object()}};
    tool.handler = [name](Json) -> Task<Json> {
        co_return mcpCodedErrorResult(name + " is not available in this build", "unavailable");
    };
    return withFlags(std::move(tool), *flags);
}

std::shared_ptr<McpToolRegistry> buildVireldeckMcpTools(const std::vector<McpTool>& definitions, McpEditGate gate) {
    std::vector<McpTool> tools;
    for (const auto& name : vireldeckMcpToolNames()) {
        // The first definition of a name wins. A second one is dropped, since the loop below skips
        // names the table knows.
        const auto given = std::find_if(definitions.begin(), definitions.end(),
                                        [&](const McpTool& tool) { return tool.name == name; });
        tools.push_back(given == definitions.end() ? vireldeckMcpToolStub(name) : withFlags(*given, *flagsOf(name)));
    }
    for (const auto& tool : definitions)
        if (!flagsOf(tool.name)) tools.push_back(tool);
    return std::make_shared<McpToolRegistry>(std::move(tools), std::move(gate));
}

}  // namespace vd
