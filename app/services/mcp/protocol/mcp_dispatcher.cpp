/*
 * Routes a request by its method name to the tool registry, the resource registry or a small
 * built-in answer, then wraps the outcome in an envelope carrying the request's id. Handlers
 * report failure by throwing, and dispatch alone turns exceptions into error responses. Tool calls
 * are awaited, so a dispatch can be suspended midway; the other methods finish without suspending.
 */
#include "services/mcp/protocol/mcp_dispatcher.h"

#include "framework/logging/log.h"
#include "services/mcp/protocol/mcp_envelope.h"
#include "services/mcp/protocol/mcp_error.h"

#include <QCryptographicHash>

#include <nlohmann/json.hpp>

#include <exception>

namespace vd {

McpDispatcher::McpDispatcher(std::shared_ptr<const McpToolRegistry> tools,
                             std::shared_ptr<const McpResourceRegistry> resources, McpServerInfo info)
    : _tools(std::move(tools)), _resources(std::move(resources)), _info(std::move(info)) {}

// Computed afresh on each call from what the tools publish, including their order. A changed
// description or schema gives a new hash, while a changed requireDocument or pageLockRule does
// not, as neither is published.
std::string McpDispatcher::toolCatalogHash() const {
    const std::string compact = _tools->describe().dump();
    // fromRawData wraps the bytes without copying them, so compact must outlive the hashing.
    const QByteArray digest = QCryptographicHash::hash(
        QByteArray::fromRawData(compact.data(), qsizetype(compact.size())), QCryptographicHash::Sha256);
    return digest.toHex().toStdString();
}

// Reads _info at each call, so a version set through setVersion shows up in the next initialize,
// under both serverInfo and buildVersion.
Json McpDispatcher::initializeResult() const {
    Json capabilities = Json::object();
    capabilities["tools"] = Json{{"listChanged", false}};
    Json resources = Json::object();
    resources["subscribe"] = false;
    resources["listChanged"] = false;
    capabilities["resources"] = std::move(resources);
    Json serverInfo = Json::object();
    serverInfo["name"] = _info.name;
    serverInfo["version"] = _info.version;
    Json out = Json::object();
    out["protocolVersion"] = mcpProtocolVersion;
    out["capabilities"] = std::move(capabilities);
    out["serverInfo"] = std::move(serverInfo);
    out["buildVersion"] = _info.version;
    out["capabilityVersion"] = mcpCapabilityVersion;
    out["toolCatalogHash"] = toolCatalogHash();
    out["instructions"] = _info.instructions;
    return out;
}

// Takes params by value so that the arguments can be moved on to the tool. A missing or non-string
// name ends as an invalidParams error; missing or non-object arguments become an empty object.
Task<Json> McpDispatcher::call(Json params) {
    const auto name = params.find("name");
    if (name == params.end() || !name->is_string()) throw McpError(mcp_code::invalidParams, "name is required");
    const auto arguments = params.find("arguments");
    Json args = arguments != params.end() && arguments->is_object() ? std::move(*arguments) : Json::object();
    // Hold the registry for the whole call, whatever happens to the dispatcher meanwhile.
    const std::shared_ptr<const McpToolRegistry> tools = _tools;
    Task<Json> running = tools->call(name->get<std::string>(), std::move(args));
    Json result = co_await running;
    co_return result;
}

Json McpDispatcher::read(const Json& params) const {
    const auto uri = params.find("uri");
    if (uri == params.end() || !uri->is_string()) throw McpError(mcp_code::invalidParams, "uri is required");
    return _resources->read(uri->get<std::string>());
}

// The request lives in the coroutine's frame, so the reference to its method stays valid across
// the await. Only params is ever moved out, which leaves id and method intact for the response. A
// null id gets an envelope too: whether to send it is not decided here.
Task<Json> McpDispatcher::dispatch(McpRequest request) {
    const std::string& method = request.method;
    std::exception_ptr failure;
    try {
        Json result;
        if (method == "initialize") {
            result = initializeResult();
        } else if (method == "ping") {
            result = Json::object();
        } else if (method == "tools/list") {
            result = Json::object();
            result["tools"] = _tools->describe();
        } else if (method == "tools/call") {
            Task<Json> running = call(std::move(request.params));
            result = co_await running;
        } else if (method == "resources/list") {
            result = Json::object();
            result["resources"] = _resources->describe();
        } else if (method == "resources/read") {
            result = read(request.params);
        } else {
            throw McpError(mcp_code::methodNotFound, "unknown method: " + method);
        }
        co_return mcpResult(request.id, std::move(result));
    } catch (...) {
        failure = std::current_exception();
    }
    try {
        // Rethrowing sorts the failure by type. McpError derives from std::exception, so its
        // handler must come first; otherwise an unknown method would answer -32603 instead of
        // -32601, with the "McpError(...)" prefix in its message. Only the other failures are
        // logged.
        std::rethrow_exception(failure);
    } catch (const McpError& error) {
        co_return mcpErrorResponse(request.id, error.code(), error.message());
    } catch (const std::exception& error) {
        std::string line = method;
        line.append(" failed: ").append(error.what());
        logDebug("[mcp]", line);
        co_return mcpErrorResponse(request.id, mcp_code::internalError, error.what());
    } catch (...) {
        logDebug("[mcp]", method + " failed");
        co_return mcpErrorResponse(request.id, mcp_code::internalError, "unknown failure");
    }
}

}  // namespace vd
