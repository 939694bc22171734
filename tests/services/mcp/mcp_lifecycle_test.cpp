/*
 * Checks that the server's endpoint file keeps step with its running state: start publishes it,
 * while stop, disposal and a fatal signal remove it unless another run has overwritten it. The
 * lifecycle tests give a provider container a temporary home, drive the notifier through start and
 * stop, and compare the status with what is on disk. The signal cases run in a forked child,
 * because the signal has to end a real process. The remaining tests cover the mapping of container
 * homes and the tool registry with its edit gate.
 */
#include "mcp_test_support.h"

#include "framework/providers/providers.h"
#include "services/mcp/endpoint/host_home.h"
#include "services/mcp/endpoint/mcp_endpoint_file.h"
#include "services/mcp/lifecycle/mcp_server_notifier.h"
#include "services/mcp/lifecycle/vireldeck_mcp_tools.h"
#include "services/mcp/protocol/mcp_error.h"
#include "support/python_runner.h"

#include <QCoro/QCoroTask>
#include <QFile>
#include <QTcpServer>
#include <QTemporaryDir>

#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <fstream>
#include <optional>

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

namespace vd {
namespace {

// A file that cannot be opened reads as empty, so a missing file shows up as a failed comparison
// in the test.
std::string readAll(const std::string& path) {
    QFile file(QString::fromStdString(path));
    if (!file.open(QIODevice::ReadOnly)) return {};
    return file.readAll().toStdString();
}

// Uses lstat, so a link is judged itself and not its target. The mask drops the file type and
// keeps the permission bits; -1 equals no expected mode.
int modeOf(const std::string& path) {
    struct stat info {};
    if (::lstat(path.c_str(), &info) != 0) return -1;
    return int(info.st_mode & 07777);
}

// The order of the members matters: the container's initializer reads home.path(), so home must be
// built first. Destruction runs the other way round, so the container is disposed while its folder
// still exists.
struct Lifecycle {
    QTemporaryDir home;
    uint16_t port = 0;
    ProviderContainer container;

    // Port 0 lets the system pick a free port, so tests do not collide; a fixed port is for the
    // test that needs a taken one.
    explicit Lifecycle(uint16_t fixedPort = 0)
        : port(fixedPort),
          container({mcpServerConfigProvider.overrideWithValue(config(home.path().toStdString(), fixedPort))}) {}

    // Static, so the disposal test can use it with a container of its own. The lambda keeps a copy
    // of the path and does not depend on the caller's string.
    static McpServerConfig config(std::string home, uint16_t port) {
        McpServerConfig out;
        out.options.port = port;
        out.home = [home] { return std::optional<std::string>(home); };
        return out;
    }

    McpServerNotifier& notifier() { return container.notifier(mcpServerProvider); }
    const McpServerStatus& status() { return container.read(mcpServerProvider); }
    std::string file() const { return McpEndpointFile::pathIn(home.path().toStdString()); }
};

TEST(McpServerLifecycle, PublishesAnOwnerOnlyEndpointFileWhileRunning) {
    Lifecycle life;
    // An older file with wide permissions is replaced by an owner-only one.
    ASSERT_TRUE(ensureMcpFolder(life.home.path().toStdString()));
    {
        QFile old(QString::fromStdString(life.file()));
        ASSERT_TRUE(old.open(QIODevice::WriteOnly));
    }
    ::chmod(life.file().c_str(), 0666);

    QCoro::waitFor(life.notifier().start());
    // A copy, because status() returns a reference into the container and the first run's token is
    // still needed after the restart.
    const McpServerStatus running = life.status();
    ASSERT_TRUE(running.running) << running.message.value_or("");
    EXPECT_EQ(modeOf(life.file()), 0600);
    EXPECT_EQ(modeOf(life.home.path().toStdString() + "/.vireldeck"), 0700);
    const std::string text = readAll(life.file());
    // Python reads it: keys in order, a 43-character URL-safe token, our pid, no final line feed.
    const std::string judged = test::runPython(
        "import json,re,sys\n"
        "t=sys.stdin.read()\n"
        "v=json.loads(t)\n"
        "print(list(v), bool(re.fullmatch(r'[A-Za-z0-9_-]{43}', v['token'])), v['pid'], t.endswith('\\n'), end='')",
        text);
    // The script prints without a line feed, so the whole output can be compared exactly; the last
    // False says the file does not end in one.
    EXPECT_EQ(judged, "['url', 'token', 'pid'] True " + std::to_string(::getpid()) + " False");
    EXPECT_EQ(nlohmann::json::parse(text)["token"], *running.token);
    EXPECT_EQ(nlohmann::json::parse(text)["url"], *running.url);

    // A second start does nothing; stop removes the file; a restart publishes a new token.
    QCoro::waitFor(life.notifier().start());
    EXPECT_EQ(life.status(), running);
    QCoro::waitFor(life.notifier().stop());
    EXPECT_EQ(life.status(), McpServerStatus::stopped());
    EXPECT_FALSE(QFile::exists(QString::fromStdString(life.file())));
    QCoro::waitFor(life.notifier().start());
    EXPECT_NE(life.status().token, running.token);
    EXPECT_NE(readAll(life.file()).find(*life.status().token), std::string::npos);
}

TEST(McpServerLifecycle, StopLeavesAFileAnotherRunHasWritten) {
    Lifecycle life;
    QCoro::waitFor(life.notifier().start());
    // The foreign file carries this process's own id, so the id alone cannot tell it from the file
    // start wrote; only the token and URL differ.
    const std::string foreign = McpEndpointFile::contents("someone-else", "http://127.0.0.1:1/mcp", ::getpid());
    {
        QFile file(QString::fromStdString(life.file()));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(foreign.c_str());
    }
    QCoro::waitFor(life.notifier().stop());
    EXPECT_EQ(readAll(life.file()), foreign);
}

// A process id that ran a moment ago and has ended.
pid_t endedProcess() {
    // The child leaves through _exit, which skips the exit handlers and buffered output it
    // inherited from the test. Waiting for it matters too: an unreaped child would stay a zombie
    // whose id still counts as existing.
    const pid_t child = ::fork();
    if (child == 0) ::_exit(0);
    int status = 0;
    ::waitpid(child, &status, 0);
    return child;
}

TEST(McpServerLifecycle, ATakenPortIsInUseAndLeavesOnlyALiveRunsFile) {
    // Keeps listening for the whole test, so the start in each case meets a taken port.
    QTcpServer squatter;
    ASSERT_TRUE(squatter.listen(QHostAddress::LocalHost, 0));
    const std::string url = "http://127.0.0.1:" + std::to_string(squatter.serverPort()) + "/mcp";
    // The file found at start: none, or one written by the process named.
    const struct {
        const char* name;
        std::optional<pid_t> writer;
        // True only for a writer that is alive and is not this process. The parent process serves
        // as that writer, since it normally outlives the test; a file with our own id counts as a
        // leftover.
        bool kept;
    } cases[] = {
        {"none", std::nullopt, false},
        {"a killed run's", endedProcess(), false},
        {"this process's", ::getpid(), false},
        {"a running instance's", ::getppid(), true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Lifecycle life(squatter.serverPort());
        if (c.writer) {
            ASSERT_TRUE(ensureMcpFolder(life.home.path().toStdString()));
            // The temporary stream is closed at the end of this statement, so the contents are on
            // disk before start looks at them.
            std::ofstream(life.file()) << McpEndpointFile::contents("an-older-token", url, *c.writer);
        }
        QCoro::waitFor(life.notifier().start());
        EXPECT_FALSE(life.status().running);
        EXPECT_EQ(life.status().message, "port " + std::to_string(squatter.serverPort()) + " is in use");
        EXPECT_EQ(life.status().takenPort, squatter.serverPort());
        EXPECT_EQ(QFile::exists(QString::fromStdString(life.file())), c.kept);
    }
}

TEST(McpServerLifecycle, DisposalStopsTheServerAndClearsItsFile) {
    QTemporaryDir home;
    std::string file;
    {
        // Nothing calls stop here: leaving the block destroys the container, and that alone must
        // remove the file. The path is kept outside the block for the check afterwards.
        ProviderContainer container(
            {mcpServerConfigProvider.overrideWithValue(Lifecycle::config(home.path().toStdString(), 0))});
        QCoro::waitFor(container.notifier(mcpServerProvider).start());
        file = McpEndpointFile::pathIn(home.path().toStdString());
        ASSERT_TRUE(QFile::exists(QString::fromStdString(file)));
    }
    EXPECT_FALSE(QFile::exists(QString::fromStdString(file)));
}

TEST(McpEndpointFile, RefusesToWriteThroughALinkAtTheTemporaryName) {
    QTemporaryDir home;
    const std::string root = home.path().toStdString();
    ASSERT_TRUE(ensureMcpFolder(root));
    const std::string victim = root + "/victim";
    {
        QFile file(QString::fromStdString(victim));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("keep");
    }
    // For process 812 this is the endpoint path followed by .812.tmp. The link must be in place
    // before write runs, or the test would pass without meeting it.
    const std::string temporary = McpEndpointFile::pathIn(root) + "." + std::to_string(::getpid()) + ".tmp";
    ASSERT_EQ(::symlink(victim.c_str(), temporary.c_str()), 0);
    const auto lease = McpEndpointFile::write("tok", "http://127.0.0.1:4780/mcp", root);
    ASSERT_TRUE(lease);
    EXPECT_EQ(readAll(victim), "keep");
    // Since modeOf does not follow links, this looks at the published path itself and not at
    // something it might point to.
    EXPECT_EQ(modeOf(lease->path), 0600);
}

TEST(McpEndpointFile, ASignalThatEndsTheProcessTakesItsFileAlong) {
    // SIGTERM and SIGINT end the run without unwinding; a file another run wrote since stays.
    for (const int signal : {SIGTERM, SIGINT}) {
        for (const bool replaced : {false, true}) {
            SCOPED_TRACE(std::string(signal == SIGTERM ? "SIGTERM" : "SIGINT") + (replaced ? ", replaced" : ""));
            QTemporaryDir home;
            const std::string root = home.path().toStdString();
            const std::string file = McpEndpointFile::pathIn(root);
            const std::string foreign = McpEndpointFile::contents("another-run", "http://127.0.0.1:1/mcp", 1);
            // The child writes the file and takes the signal, while the parent survives to look at
            // what is left.
            const pid_t child = ::fork();
            if (child == 0) {
                // Exit codes 2 and 3 stand for a failed write and a signal that did not end the
                // process; either one fails the WIFSIGNALED check below.
                if (!McpEndpointFile::write("tok", "http://127.0.0.1:4780/mcp", root)) ::_exit(2);
                // The stream must be closed before the signal, which would end the process without
                // flushing it.
                if (replaced) std::ofstream(file, std::ios::trunc) << foreign;
                ::raise(signal);
                ::_exit(3);
            }
            int status = 0;
            ASSERT_EQ(::waitpid(child, &status, 0), child);
            // A handler that removed the file and then exited normally would fail here: the parent
            // must see a death by that very signal.
            ASSERT_TRUE(WIFSIGNALED(status)) << "the signal still ends the process";
            EXPECT_EQ(WTERMSIG(status), signal);
            EXPECT_EQ(QFile::exists(QString::fromStdString(file)), replaced);
        }
    }
}

TEST(McpHostHome, ContainerHomesMapToTheRealHome) {
    // The container part is cut off only when the path ends at Data, with or without a slash. A
    // deeper path comes back unchanged, as does a home outside any container.
    const std::pair<const char*, const char*> cases[] = {
        {"/Users/a/Library/Containers/com.x.y/Data", "/Users/a"},
        {"/Users/a/Library/Containers/com.x.y/Data/", "/Users/a"},
        {"/Users/a/Library/Containers/com.x.y/Data/more", "/Users/a/Library/Containers/com.x.y/Data/more"},
        {"/home/a", "/home/a"},
    };
    for (const auto& [home, expected] : cases) EXPECT_EQ(hostHomeFor(home), expected) << home;
}

TEST(VireldeckMcpTools, PublishedInOrderWithTheirHints) {
    // The tools are only described and not called, so a null gate is enough.
    auto registry = buildVireldeckMcpTools({}, nullptr);
    const Json tools = registry->describe();
    std::vector<std::string> names;
    std::vector<std::string> readOnly;
    for (const auto& tool : tools) {
        names.push_back(tool["name"]);
        if (tool["annotations"]["readOnlyHint"] == true) readOnly.push_back(tool["name"]);
    }
    EXPECT_EQ(names, (std::vector<std::string>{"get_project", "new_project", "open_project", "save_project",
                                               "list_showcase_templates", "get_showcase", "apply_showcase_template",
                                               "set_showcase_timeline", "render_appicon_showcase", "undo", "redo"}));
    EXPECT_EQ(readOnly, (std::vector<std::string>{"get_project", "list_showcase_templates", "get_showcase"}));
}

TEST(VireldeckMcpTools, TheDefaultGateRefusesDocumentToolsUntilSessionsExist) {
    // No overrides, so the gate read below is the provider's default.
    ProviderContainer container;
    auto registry = buildVireldeckMcpTools({}, container.read(mcpEditGateProvider));
    // The registry is a parameter and not a capture: a coroutine copies its parameters into its
    // own frame, while captures stay in the lambda object.
    const auto attempt = [](std::shared_ptr<McpToolRegistry> tools) -> Task<std::string> {
        try {
            // Both the call and the wait are inside the try, so a refusal is caught whether it is
            // thrown at once or on resuming.
            Task<Json> running = tools->call("undo", Json::object());
            co_await running;
            co_return "answered";
        } catch (const McpError& error) {
            co_return std::to_string(error.code()) + " " + error.message();
        }
    };
    EXPECT_EQ(QCoro::waitFor(attempt(registry)), "-32001 no document is open");
    // new_project needs no document: it passes the gate and reaches its (not yet built) handler.
    const Json result = QCoro::waitFor(registry->call("new_project", Json::object()));
    // A failing handler answers with isError set, whereas a refusal by the gate arrives as a
    // thrown McpError.
    EXPECT_EQ(result["isError"], true);
}

}  // namespace
}  // namespace vd
