/*
 * Tests the protocol layer without a socket: parsing requests, dropping blank arguments, shaping
 * tool results and dispatching methods. The dispatch tests build a Fixture with small tools that
 * echo their arguments or throw, hand it a request as JSON text and compare the answer. Many
 * comparisons are made on dumped text, so the order of members counts as well as their values.
 */
#include "services/mcp/protocol/blank_optional_args.h"
#include "services/mcp/protocol/mcp_dispatcher.h"
#include "services/mcp/protocol/mcp_error.h"
#include "services/mcp/protocol/mcp_instructions.h"
#include "services/mcp/protocol/mcp_tool_result.h"
#include "support/python_runner.h"

#include <QCoro/QCoroTask>

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <stdexcept>

namespace vd {
namespace {

// Without a handler the tool echoes the arguments it was given, which lets a test see what the
// dispatcher passed on. The schema requires "id", so "id" is the one argument that is kept when
// blank.
McpTool tool(std::string name, bool mutates, bool requireDocument, McpTool::Handler handler = nullptr) {
    McpTool out;
    out.name = std::move(name);
    out.description = "d";
    out.inputSchema = Json::parse(R"({"type":"object","required":["id"],"properties":{"id":{"type":"string"}}})");
    out.mutates = mutates;
    out.requireDocument = requireDocument;
    out.handler = handler ? handler : [](Json args) -> Task<Json> { co_return mcpJsonToolResult(args); };
    return out;
}

// The gate captures this, so a Fixture must stay where it was built. It reads refusal at the time
// of a call, so a test may set or clear it after construction.
struct Fixture {
    std::optional<std::string> refusal;
    std::shared_ptr<McpDispatcher> dispatcher;

    Fixture() {
        std::vector<McpTool> tools = {
            tool("read", false, true),
            tool("write", true, true),
            tool("boom", false, false, [](Json) -> Task<Json> { throw std::runtime_error("disk on fire"); }),
        };
        // Hands out the refusal for tools that need a document and nothing for others. Both "read"
        // and "write" need one, so any difference between them comes from whether they mutate.
        auto registry = std::make_shared<McpToolRegistry>(
            std::move(tools), [this](bool requireDocument) { return requireDocument ? refusal : std::nullopt; });
        dispatcher = std::make_shared<McpDispatcher>(registry, std::make_shared<McpResourceRegistry>(),
                                                     McpServerInfo{"vireldeck", "development", mcpInstructions()});
    }

    // The text must be a valid request, since the parsed value is dereferenced even after the
    // expectation has failed. It is no ASSERT because that macro needs a function returning void.
    Json run(const std::string& requestJson) {
        auto request = parseMcpRequest(Json::parse(requestJson));
        EXPECT_TRUE(request.has_value()) << requestJson;
        return QCoro::waitFor(dispatcher->dispatch(*request));
    }
};

TEST(McpBlankArguments, OptionalBlanksAreDroppedAndRequiredOnesKept) {
    const Json schema = Json::parse(R"({"type":"object","required":["keep"],"properties":{}})");
    // An empty or all-space string, null, an empty object or list and a list of zeros count as
    // blank. A lone 0, false, " a ", a list holding a non-zero number and the string "0" inside a
    // list are real values. A required member stays even when it is empty or null.
    struct Case {
        const char* arguments;
        const char* expected;
    } cases[] = {
        {R"({"keep":"","path":"   ","n":null,"o":{},"v":[0,0.0],"e":[]})", R"({"keep":""})"},
        {R"({"keep":null,"v":[0,1],"s":" a ","f":false,"z":0})",
         R"({"keep":null,"v":[0,1],"s":" a ","f":false,"z":0})"},
        {R"({"v":["0"],"o":{"a":1}})", R"({"v":["0"],"o":{"a":1}})"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(withoutBlankOptionalArgs(schema, Json::parse(c.arguments)).dump(), Json::parse(c.expected).dump())
            << c.arguments;
    // No "required" list: every member is optional.
    EXPECT_EQ(withoutBlankOptionalArgs(Json::object(), Json::parse(R"({"a":"","b":1})")).dump(), R"({"b":1})");
}

TEST(McpToolResults, ShapesAndMemberOrder) {
    EXPECT_EQ(
        mcpCodedErrorResult("x", "y").dump(),
        R"({"content":[{"type":"text","text":"x"}],"isError":true,"structuredContent":{"code":"y","message":"x"}})");
    EXPECT_EQ(mcpToolResult("t").dump(), R"({"content":[{"type":"text","text":"t"}]})");
    const Json value = Json::parse(R"({"a":[],"b":{},"c":[1]})");
    const Json result = mcpJsonToolResult(value);
    // The text is the value indented by two spaces, with empty lists and objects kept on one line.
    EXPECT_EQ(result["content"][0]["text"], "{\n  \"a\": [],\n  \"b\": {},\n  \"c\": [\n    1\n  ]\n}");
    EXPECT_EQ(result["structuredContent"], value);
    // Only the text is given for a list; structuredContent is left out.
    EXPECT_FALSE(mcpJsonToolResult(Json::array()).contains("structuredContent"));
}

TEST(McpRequestParsing, OnlyObjectsWithANonEmptyMethodAreRequests) {
    for (const char* text : {"{}", "[]", "\"ping\"", "5", R"({"method":""})", R"({"method":5})"})
        EXPECT_FALSE(parseMcpRequest(Json::parse(text))) << text;
    const auto request = parseMcpRequest(Json::parse(R"({"id":0,"method":"ping","params":[1]})"));
    ASSERT_TRUE(request);
    // An id of 0 is a real id; the check must not take it for a missing one.
    EXPECT_TRUE(request->expectsAnswer());
    // Params that are not an object are read as an empty one, so handlers need not check for a
    // list.
    EXPECT_EQ(request->params, Json::object());
    // A null id is treated like a notification: the request is valid but gets no answer.
    EXPECT_FALSE(parseMcpRequest(Json::parse(R"({"method":"ping","id":null})"))->expectsAnswer());
}

TEST(McpDispatch, InitializeAnswersTheServerAndACatalogHashOfTheToolsList) {
    Fixture f;
    // The client asks for a protocol version the server does not have and is answered with the
    // server's own, not with an error.
    const Json init = f.run(R"({"jsonrpc":"2.0","id":1,"method":"initialize","params":{"protocolVersion":"1999"}})");
    const Json& result = init["result"];
    EXPECT_EQ(result["protocolVersion"], "2025-06-18");
    EXPECT_EQ(result["serverInfo"].dump(), R"({"name":"vireldeck","version":"development"})");
    EXPECT_EQ(result["capabilityVersion"], "7");
    EXPECT_EQ(result["capabilities"].dump(),
              R"({"tools":{"listChanged":false},"resources":{"subscribe":false,"listChanged":false}})");
    std::vector<std::string> keys;
    for (auto it = result.begin(); it != result.end(); ++it) keys.push_back(it.key());
    EXPECT_EQ(keys, (std::vector<std::string>{"protocolVersion", "capabilities", "serverInfo", "buildVersion",
                                              "capabilityVersion", "toolCatalogHash", "instructions"}));
    // Python hashes the compact tools list that tools/list answers.
    const Json list = f.run(R"({"id":2,"method":"tools/list"})");
    // Recomputes the hash independently. Python keeps the order of members while loading, and
    // ensure_ascii=False leaves UTF-8 text unescaped, so the hashed bytes equal the compact list.
    // end='' keeps a newline out of the compared output.
    const std::string expected = test::runPython(
        "import hashlib,json,sys\n"
        "tools=json.load(sys.stdin)['result']['tools']\n"
        "print(hashlib.sha256(json.dumps(tools,separators=(',',':'),ensure_ascii=False).encode()).hexdigest(),end='')",
        list.dump());
    EXPECT_EQ(result["toolCatalogHash"], expected);
    const std::string& instructions = result["instructions"].get_ref<const std::string&>();
    // The text ends in a newline, so 15 newlines mean 15 lines; adding a line to the instructions
    // changes this number.
    EXPECT_EQ(std::count(instructions.begin(), instructions.end(), '\n'), 15);
    EXPECT_EQ(instructions.back(), '\n');
}

TEST(McpDispatch, ErrorsCarryTheirCodesAndTheServerGoesOn) {
    Fixture f;
    // Bad parameters give -32602, an unknown method, tool or resource gives -32601, and an
    // exception in a handler gives -32603 with its text as the message. Method names are matched
    // with their case.
    struct Case {
        const char* request;
        int code;
        const char* message;
    } cases[] = {
        {R"({"id":"a","method":"tools/call","params":{"name":5}})", -32602, "name is required"},
        {R"({"id":"a","method":"tools/call","params":{"name":"zz"}})", -32601, "unknown tool: zz"},
        {R"({"id":"a","method":"Tools/List"})", -32601, "unknown method: Tools/List"},
        {R"({"id":"a","method":"resources/read"})", -32602, "uri is required"},
        {R"({"id":"a","method":"resources/read","params":{"uri":"x:/y"}})", -32601,
         "unknown resource: x:/y. Call resources/list for what exists."},
        {R"({"id":"a","method":"tools/call","params":{"name":"boom"}})", -32603, "disk on fire"},
    };
    for (const auto& c : cases) {
        const Json answer = f.run(c.request);
        EXPECT_EQ(answer["id"], "a");
        EXPECT_EQ(answer["error"]["code"], c.code) << c.request;
        EXPECT_EQ(answer["error"]["message"], c.message) << c.request;
    }
    // Uses the same dispatcher as the cases above, including the one whose handler threw.
    EXPECT_EQ(f.run(R"({"id":0,"method":"ping"})").dump(), R"({"jsonrpc":"2.0","id":0,"result":{}})");
    EXPECT_EQ(f.run(R"({"id":1,"method":"resources/list"})")["result"].dump(), R"({"resources":[]})");
}

TEST(McpDispatch, TheEditGateRefusesOnlyToolsThatMutate) {
    Fixture f;
    f.refusal = "the user is mid-gesture on the canvas";
    const Json refused = f.run(R"({"id":1,"method":"tools/call","params":{"name":"write","arguments":{"id":"x"}}})");
    // The refusal is a JSON-RPC error from the range left to servers, carrying the gate's text
    // unchanged.
    EXPECT_EQ(refused["error"]["code"], -32001);
    EXPECT_EQ(refused["error"]["message"], "the user is mid-gesture on the canvas");
    // A reading tool passes whatever the gate says; a list of arguments reads as no arguments.
    const Json read = f.run(R"({"id":2,"method":"tools/call","params":{"name":"read","arguments":[1]}})");
    // The echo is empty although the schema requires "id": a missing required argument does not
    // stop the call here.
    EXPECT_EQ(read["result"]["structuredContent"], Json::object());
    f.refusal.reset();
    const Json written =
        f.run(R"({"id":3,"method":"tools/call","params":{"name":"write","arguments":{"id":"","x":"  "}}})");
    // The blank "id" is required and survives, while the blank "x" is dropped before the handler
    // sees it.
    EXPECT_EQ(written["result"]["structuredContent"].dump(), R"({"id":""})");
}

}  // namespace
}  // namespace vd
