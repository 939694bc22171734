/*
 * Checks the MCP tools that describe, open, save and replace the project and step its history,
 * against a fake project that keeps its state in memory but writes real archives. One test goes
 * the long way round: a client under node talks to the bridge script, which reaches a server in
 * this process, its dispatcher and then the tools. The other calls the tool handlers directly to
 * reach refusals and failures. The fake is shared by pointer with the tools, so a test can set a
 * flag between two calls and afterwards read what the tools did to the project.
 */
#include "mcp_fake_showcase.h"
#include "mcp_test_support.h"

#include "layers/document/editor_document_state.h"
#include "services/mcp/endpoint/mcp_endpoint_file.h"
#include "services/mcp/lifecycle/vireldeck_mcp_tools.h"
#include "services/mcp/protocol/mcp_dispatcher.h"
#include "services/mcp/protocol/mcp_instructions.h"
#include "services/mcp/protocol/mcp_resource_registry.h"
#include "services/mcp/server/mcp_server.h"
#include "services/mcp/tools/mcp_showcase_tools.h"
#include "services/mcp/tools/mcp_vireldeck_tools.h"
#include "services/vireldeck/vireldeck_project_file.h"
#include "support/mcp_client_node.h"
#include "support/test_paths.h"

#include <QCoro/QCoroTask>
#include <QFile>
#include <QProcess>
#include <QProcessEnvironment>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <fstream>
#include <nlohmann/json.hpp>

namespace vd {
namespace {

// The open project as the tools see it; saving writes a real project file.
class FakeProject : public McpOpenProject {
  public:
    // Empty until the first save or open; get_project then reports the name "Untitled" and a null
    // path.
    std::optional<std::string> file;
    bool dirty = false;
    // Makes open() return before it touches any state, so the project that was open stays as it
    // was.
    bool failOpen = false;
    bool failSave = false;
    // The tools append this after " - " to an open or save failure; without it the message ends at
    // the path.
    std::optional<std::string> reason;
    // While set, new_project and open_project answer export_running with this text as the message.
    std::optional<std::string> blocked;
    std::vector<std::string> leftOut;
    std::vector<std::string> leftOutOfTheSave;
    // Counts the calls of newProject(), so a test can show that a refusal never reached the
    // project.
    int created = 0;
    // Holds the targets of successful opens only; a failed open is not recorded.
    std::vector<std::string> opened;

    std::optional<std::string> path() const override { return file; }
    bool hasUnsavedChanges() const override { return dirty; }
    // Dereferences file, so it may only run once the project has a path. The tool keeps to that by
    // answering no_path for an untitled project that is given none.
    Task<bool> save() override { return write(*file); }
    Task<bool> saveTo(std::string target) override { return write(std::move(target)); }
    // Takes the path without reading the file, which is why the tests can open files that hold
    // nothing but "x".
    Task<bool> open(std::string target) override {
        if (failOpen) co_return false;
        opened.push_back(target);
        file = target;
        dirty = false;
        co_return true;
    }
    std::optional<std::string> lastFailure() const override { return reason; }
    std::optional<std::string> replaceBlocked() const override { return blocked; }
    std::vector<std::string> leftOutAtOpen() const override { return leftOut; }
    std::vector<std::string> leftOutAtSave() const override { return leftOutOfTheSave; }
    Task<void> newProject(std::optional<int64_t>) override {
        ++created;
        file.reset();
        dirty = false;
        co_return;
    }

  private:
    // Does the work of save() and saveTo(). A failing save returns before the file is written or
    // the state changes, so the old path and the unsaved mark survive it.
    Task<bool> write(std::string target) {
        if (failSave) co_return false;
        // Lives in the coroutine's frame until the end of write(), so it outlasts the encoding
        // task that is awaited below.
        const TessarynProjectService service;
        Task<VireldeckEncoded> encoding =
            encodeVireldeck(Json::object(), EditorDocumentState{}, VireldeckMediaRule({}), service);
        const VireldeckEncoded encoded = co_await std::move(encoding);
        // The stream is a temporary: it is flushed and closed at the end of this statement, so the
        // archive is complete on disk before the tool answers.
        std::ofstream(target, std::ios::binary) << vireldeckPackageBytes(encoded);
        file = target;
        dirty = false;
        co_return true;
    }
};

// A history of one step: undo and redo mark the project as changed, as the Showcase history does.
struct FakeHistory {
    int done = 1;
    int undone = 0;
};

// Both lambdas hold shared pointers, so the fakes live as long as the tools built from these
// dependencies.
McpProjectToolDependencies dependencies(std::shared_ptr<FakeProject> project, std::shared_ptr<FakeHistory> history) {
    McpProjectToolDependencies deps;
    deps.project = [project] { return project; };
    deps.step = [project, history](bool undo) -> std::optional<bool> {
        // Undo moves one step from done to undone, and redo moves it back. Starting at 1 and 0,
        // the first undo gives 0 and 1; a second finds done at 0 and returns false without marking
        // the project as changed.
        int& from = undo ? history->done : history->undone;
        int& to = undo ? history->undone : history->done;
        if (from == 0) return false;
        --from;
        ++to;
        project->dirty = true;
        return true;
    };
    return deps;
}

// Runs the handler itself, past the dispatcher, so blank arguments are not dropped and an
// exception from the handler reaches the test. waitFor runs the event loop until the coroutine has
// finished.
Json call(const std::vector<McpTool>& tools, const std::string& name, Json arguments = Json::object()) {
    for (const auto& tool : tools) {
        if (tool.name == name) return QCoro::waitFor(tool.handler(std::move(arguments)));
    }
    throw std::logic_error("no tool " + name);
}

// Gives an empty string when the result carries no code, so a call that succeeded fails the
// comparison with an expected code instead of throwing.
std::string resultCode(const Json& result) {
    return result.value("structuredContent", Json::object()).value("code", std::string());
}

TEST(McpProjectTools, ThroughTheRealClientOverTheBridge) {
    const QString node = vd::test::mcpClientNode(test::sourcePath(VD_MCP_CLIENT_DIR));
    if (node.isEmpty()) GTEST_SKIP() << vd::test::kMcpClientMissing;

    // Serves as the client's HOME. The endpoint file is written into it further down, which lets
    // the bridge find this server and keeps the user's real home out of the test.
    QTemporaryDir home;
    const std::string base = home.path().toStdString();
    auto project = std::make_shared<FakeProject>();
    auto showcase = std::make_shared<test::FakeShowcase>();
    McpProjectToolDependencies deps;
    deps.project = [project] { return project; };
    // Stepping the Showcase history marks the project as changed.
    deps.step = [project, showcase](bool undo) {
        const auto stepped = showcase->step(undo);
        if (stepped.value_or(false)) project->dirty = true;
        return stepped;
    };
    // These tools and the timeline tool are the ones backed by the fakes. The list the client
    // reports is longer, because buildVireldeckMcpTools puts in the rest of the catalogue.
    std::vector<McpTool> tools = mcpProjectTools(deps);
    tools.push_back(mcpSetShowcaseTimelineTool([showcase] { return showcase; }));
    auto dispatcher =
        std::make_shared<McpDispatcher>(buildVireldeckMcpTools(tools, nullptr), std::make_shared<McpResourceRegistry>(),
                                        McpServerInfo{"vireldeck", "development", mcpInstructions()});
    McpServerOptions options;
    // Port 0 lets the system pick a free port; server.url() tells which one after the start.
    options.port = 0;
    McpServer server(dispatcher, options);
    server.start();
    // Has to follow start(), since the token and the port exist only from then on.
    ASSERT_TRUE(McpEndpointFile::write(*server.token(), server.url(), base));

    // The client makes these calls in this order in one session, and each builds on the state the
    // earlier ones left. Results are matched by position below, so an inserted call shifts every
    // index after it.
    Json calls = Json::array();
    const auto add = [&calls](const std::string& name, Json arguments) {
        calls.push_back(Json{{"name", name}, {"arguments", std::move(arguments)}});
    };
    add("save_project", Json{{"path", "a"}});
    // The path has no extension; the project ends up in a.vireldeck, which the later open_project
    // names in full.
    add("save_project", Json{{"path", base + "/a"}});
    // Used three times in one track: the first key at time 0 stays and the two repeats are
    // dropped, hence "2 of 3 keys" in the answer.
    const Json key = Json{{"t", 0}, {"e", "linear"}, {"v", Json::object()}};
    add("set_showcase_timeline",
        Json{{"timeline", Json{{"v", 1}, {"tracks", Json{{"orbit", Json::array({key, key, key})}}}}}});
    // Refused with no_camera, so it adds no step to the history and the undo after it takes back
    // the first timeline.
    add("set_showcase_timeline", Json{{"timeline", Json{{"v", 1}, {"tracks", Json::object()}}}});
    // Also marks the project as changed, which is what makes the following new_project answer
    // unsaved_changes.
    add("undo", Json::object());
    add("new_project", Json::object());
    add("open_project", Json{{"path", base + "/a.vireldeck"}});
    add("redo", Json::object());
    // The one undone step was already redone by the call before, so this one meets an empty
    // history.
    add("redo", Json::object());
    // A path that is not a string comes back as a JSON-RPC error with code -32603, not as a tool
    // result with a code of its own.
    add("save_project", Json{{"path", 3}});

    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert("HOME", home.path());
    QProcess process;
    process.setProcessEnvironment(environment);
    // get_project is the tool the client calls first, reported under "called"; the JSON array
    // after it is reported under "calls".
    const int code =
        test::runProcess(process, node,
                         {test::sourcePath(VD_MCP_CLIENT_DIR "/mcp_client.mjs"), node,
                          test::sourcePath(VD_MCP_BRIDGE_SCRIPT), "get_project", QString::fromStdString(calls.dump())},
                         60000);
    ASSERT_EQ(code, 0) << process.readAllStandardError().toStdString();
    // The last argument turns parse exceptions off: unreadable output gives a discarded value,
    // which fails the next check with a message.
    const auto answer = nlohmann::json::parse(process.readAllStandardOutput().toStdString(), nullptr, false);
    ASSERT_TRUE(answer.is_object()) << answer.dump();

    EXPECT_EQ(answer["tools"], nlohmann::json::parse(R"(["get_project", "new_project", "open_project", "save_project",
        "list_showcase_templates", "get_showcase", "apply_showcase_template", "set_showcase_timeline",
        "render_appicon_showcase", "undo", "redo"])"));
    // Goes by position with the list above: get_project, list_showcase_templates and get_showcase
    // are the read-only ones.
    EXPECT_EQ(answer["readOnly"],
              nlohmann::json::parse("[true, false, false, false, true, true, false, false, false, false, false]"));
    EXPECT_EQ(answer["called"]["structuredContent"],
              nlohmann::json::parse(R"({"name": "Untitled", "path": null, "unsaved": false})"));

    const auto& results = answer["calls"];
    // Must stop the test on a mismatch, because indexing a const JSON array past its end is not
    // checked.
    ASSERT_EQ(results.size(), 10u) << answer.dump();
    EXPECT_EQ(results[0]["isError"], true);
    EXPECT_EQ(results[0]["structuredContent"]["code"], "bad_path");
    EXPECT_EQ(results[0]["structuredContent"]["message"], "path must be absolute: a");
    EXPECT_EQ(results[1]["structuredContent"],
              (nlohmann::json{{"name", "a"}, {"path", base + "/a.vireldeck"}, {"unsaved", false}}));
    EXPECT_EQ(
        results[2]["structuredContent"]["unread"],
        nlohmann::json::array({"tracks.orbit: 2 of 3 keys dropped (time outside 0..duration, a repeated time, or an "
                               "unreadable value)"}));
    EXPECT_EQ(results[3]["structuredContent"]["code"], "no_camera");
    // undo takes the timeline write back as one step: no Showcase again.
    EXPECT_EQ(results[4]["structuredContent"]["undone"], true);
    EXPECT_EQ(results[5]["structuredContent"]["code"], "unsaved_changes");
    EXPECT_EQ(results[5]["structuredContent"]["message"],
              "the project \"a\" has unsaved changes - save it with save_project (pass a path when it has never been "
              "saved), then try again. Unsaved work is never discarded from here.");
    // Its own file: nothing is reopened, unsaved changes or not.
    EXPECT_EQ(results[6]["structuredContent"]["note"], "already open");
    EXPECT_EQ(results[6]["structuredContent"]["unsaved"], true);
    EXPECT_EQ(results[7]["structuredContent"]["redone"], true);
    // After one undo and one redo the Showcase is back and the history holds one step again, which
    // shows that the refused timeline added none.
    EXPECT_TRUE(showcase->showcase.has_value());
    EXPECT_EQ(showcase->done.size(), 1u);
    // An empty history does not read as success.
    EXPECT_EQ(results[8]["structuredContent"],
              nlohmann::json::parse(R"({"redone": false, "note": "nothing to redo"})"));
    EXPECT_EQ(results[9]["rpcError"], -32603) << results[9].dump();
    // Neither the refused new_project nor the open of the file already open got as far as the
    // project.
    EXPECT_EQ(project->created, 0);
    EXPECT_TRUE(project->opened.empty());

    // The saved file is a project archive.
    QProcess unzip;
    ASSERT_EQ(test::runProcess(unzip, "unzip", {"-l", QString::fromStdString(base + "/a.vireldeck")}, 30000), 0);
    EXPECT_TRUE(unzip.readAllStandardOutput().contains("vireldeck.json"));
}

TEST(McpProjectTools, RefuseWhatTheyCannotDoAndChangeNothing) {
    QTemporaryDir dir;
    const std::string base = dir.path().toStdString();
    auto project = std::make_shared<FakeProject>();
    auto history = std::make_shared<FakeHistory>();
    const auto tools = mcpProjectTools(dependencies(project, history));

    EXPECT_EQ(resultCode(call(tools, "save_project")), "no_path");
    // Capitals in the extension are kept; a missing extension is added.
    EXPECT_EQ(call(tools, "save_project", Json{{"path", "  " + base + "/B.VIRELDECK "}})["structuredContent"]["name"],
              "B");
    // The blanks around the path are trimmed, and the reported name is the file name without its
    // extension.
    EXPECT_EQ(project->file, base + "/B.VIRELDECK");

    struct Case {
        Json arguments;
        std::string code;
        std::string message;
    };
    // A pipe has the right extension and exists, yet opening one for reading waits until somebody
    // writes. It must be refused by its type before anything opens it.
    ASSERT_EQ(::mkfifo((base + "/pipe.vireldeck").c_str(), 0600), 0);
    // The checks have an order: x.tessaryn does not exist either, but the answer is about its
    // extension. The last path is built with an explicit length, because a plain C string would
    // end at the NUL.
    const std::vector<Case> cases = {
        {Json{{"path", "rel.vireldeck"}}, "bad_path", "path must be absolute: rel.vireldeck"},
        {Json::object(), "bad_path", "path must be absolute: "},
        {Json{{"path", base + "/x.tessaryn"}}, "bad_path",
         "not a Vireldeck project (want a .vireldeck file): " + base + "/x.tessaryn"},
        {Json{{"path", base + "/none.vireldeck"}}, "not_found", "no file at " + base + "/none.vireldeck"},
        {Json{{"path", base + "/pipe.vireldeck"}}, "bad_path", "not a regular file: " + base + "/pipe.vireldeck"},
        {Json{{"path", std::string("/tmp/a\0b.vireldeck", 17)}}, "bad_path", "path holds a NUL character"},
    };
    for (const auto& c : cases) {
        const Json result = call(tools, "open_project", c.arguments);
        EXPECT_EQ(resultCode(result), c.code) << c.arguments.dump();
        EXPECT_EQ(result["structuredContent"]["message"], c.message) << c.arguments.dump();
    }

    // Mixed case in the extension is accepted as well.
    std::ofstream(base + "/other.VireldecK") << "x";
    project->failOpen = true;
    project->reason =
        "This project was saved by a newer version. Update to open it. (project: Unsupported .tessaryn "
        "format version: 9 (max supported: 6))";
    const Json refused = call(tools, "open_project", Json{{"path", base + "/other.VireldecK"}});
    EXPECT_EQ(resultCode(refused), "open_failed");
    EXPECT_EQ(refused["structuredContent"]["message"],
              "the project could not be opened: " + base + "/other.VireldecK - " + *project->reason)
        << "the agent hears why";
    // With the failure cleared the same path opens, so the failed attempt did not leave it behind
    // as the open project.
    project->failOpen = false;
    project->reason.reset();
    EXPECT_EQ(call(tools, "open_project", Json{{"path", base + "/other.VireldecK"}})["structuredContent"]["name"],
              "other");
    // What the reader left out past its caps is told with the answer, and only when there is some.
    EXPECT_FALSE(call(tools, "get_project")["structuredContent"].contains("leftOut"));
    project->leftOut = {"skipped the embedded LUT user_huge: the picture is too large"};
    // A second file is needed: opening the one already open would be answered without calling
    // open(), and its leftOut would not be reported as that of a new open.
    std::ofstream(base + "/fourth.vireldeck") << "x";
    const Json withLeftOut = call(tools, "open_project", Json{{"path", base + "/fourth.vireldeck"}});
    EXPECT_EQ(withLeftOut["structuredContent"]["leftOut"], Json::array({project->leftOut[0]})) << withLeftOut.dump();
    project->leftOut.clear();
    // Goes back to the earlier file, whose path the save messages and the check after the blocked
    // calls expect.
    call(tools, "open_project", Json{{"path", base + "/other.VireldecK"}});

    // No reason is set yet, so the message stops after the path; the next call shows the same
    // failure with one.
    project->failSave = true;
    EXPECT_EQ(call(tools, "save_project")["structuredContent"]["message"],
              "the project could not be saved to " + base + "/other.VireldecK");
    project->reason = "Could not replace " + base + "/other.VireldecK: Read-only file system";
    EXPECT_EQ(call(tools, "save_project")["structuredContent"]["message"],
              "the project could not be saved to " + base + "/other.VireldecK - " + *project->reason);
    project->reason.reset();
    project->failSave = false;
    // A save that left a medium out succeeds and names it.
    EXPECT_FALSE(call(tools, "save_project")["structuredContent"].contains("warnings"));
    project->leftOutOfTheSave = {"screen.mp4 was not found and is not in the project."};
    EXPECT_EQ(call(tools, "save_project")["structuredContent"]["warnings"], Json(project->leftOutOfTheSave));
    project->leftOutOfTheSave.clear();

    // While an export draws from the open project, neither replaces it; the answer is the render tool's.
    std::ofstream(base + "/third.vireldeck") << "x";
    project->blocked = "a Showcase export is already running";
    for (const auto& [name, arguments] : {std::pair{"new_project", Json::object()},
                                          std::pair{"open_project", Json{{"path", base + "/third.vireldeck"}}}}) {
        const Json result = call(tools, name, arguments);
        EXPECT_EQ(resultCode(result), "export_running") << name;
        EXPECT_EQ(result["structuredContent"]["message"], *project->blocked) << name;
    }
    EXPECT_EQ(project->created, 0);
    EXPECT_EQ(project->file, base + "/other.VireldecK");
    project->blocked.reset();

    EXPECT_EQ(call(tools, "new_project")["structuredContent"],
              Json::parse(R"({"name": "Untitled", "path": null, "unsaved": false})"));
    EXPECT_EQ(project->created, 1);

    // No project and no step function at all. open_project is called without a path here and still
    // reports the missing window, so that check comes before the one on the path.
    McpProjectToolDependencies none;
    const auto closed = mcpProjectTools(none);
    for (const char* name : {"get_project", "new_project", "open_project", "save_project"}) {
        EXPECT_EQ(call(closed, name)["structuredContent"]["message"], "Vireldeck has no project window open") << name;
    }
    EXPECT_EQ(call(closed, "undo")["content"][0]["text"], "the editor is not ready");
}

}  // namespace
}  // namespace vd
