/*
 * Exercises the connectors that keep their entry in a JSON file, and beneath them the functions
 * that read and write such files. An install has to carry over the user's other entries, their
 * order and the file's mode, and it makes a backup on the first edit alone. Detection tells an
 * absent, current or outdated entry from a file that cannot be read as expected, and install and
 * remove refuse the latter without touching it. The lower-level tests cover links, failed writes
 * and paths that are not regular files.
 */
#include "services/mcp/connectors/claude_connectors.h"
#include "services/mcp/connectors/connector_config_io.h"
#include "support/python_runner.h"

#include "connector_test_support.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>
#include <filesystem>
#include <nlohmann/json.hpp>

namespace vd {
namespace {

using test::modeOf;
using test::slurp;
using test::spit;

const std::string kBridgePath = "/h/.vireldeck/bridge/tessaryn_stdio_bridge.mjs";

// A temporary home that is deleted with its contents when the test or the loop pass ends, so no
// state carries over.
struct Home {
    QTemporaryDir dir;
    std::string path() const { return dir.path().toStdString(); }
    std::string claudeCode() const { return path() + "/.claude.json"; }
};

TEST(JsonConnector, InstallKeepsOtherEntriesOrderAndModeAndBacksUpOnce) {
    Home home;
    const ClaudeCodeConnector connector;
    const std::string file = home.claudeCode();
    // Entries stand both before and after mcpServers, so a rewrite that sorted the keys or moved
    // the section would show up below.
    const std::string original =
        R"({"theme": "dark", "mcpServers": {"other": {"command": "x", "env": {"KEY": "secret"}}}, "tail": [1, 2]})";
    spit(file, original, 0600);

    const McpLaunch launch{"/bin/sh", kBridgePath};
    const auto backup = connector.install(home.path(), launch);
    // Has to be an assertion that stops the test, because the lines after it dereference the
    // returned path.
    ASSERT_EQ(backup, file + ".tessaryn-backup");
    EXPECT_EQ(slurp(*backup), original);
    // The backup and the rewritten file are as private as the original.
    EXPECT_EQ(modeOf(*backup), 0600);
    // spit creates files as 0644 unless told otherwise, and the 0600 given above has to survive
    // the rewrite.
    EXPECT_EQ(modeOf(file), 0600);

    // Python dictionaries keep the order in which keys were read, so listing them shows the order
    // in the file, with the new entry after the existing one.
    const std::string judged = test::runPython(
        "import json,sys\n"
        "v=json.loads(sys.stdin.read())\n"
        "print(list(v), list(v['mcpServers']), v['mcpServers']['vireldeck'], v['mcpServers']['other']['env'], end='')",
        slurp(file));
    EXPECT_EQ(judged, "['theme', 'mcpServers', 'tail'] ['other', 'vireldeck'] {'command': '/bin/sh', 'args': ['" +
                          kBridgePath + "']} {'KEY': 'secret'}");
    EXPECT_EQ(connector.detect(kBridgePath, home.path()),
              (McpConnectorStatus{McpInstallState::installed, file, std::nullopt}));

    // A second install makes no new backup and leaves the first alone.
    EXPECT_EQ(connector.install(home.path(), {"node", kBridgePath}), std::nullopt);
    // The second install changed the command to node, yet the backup still holds the text from
    // before the first edit.
    EXPECT_EQ(slurp(*backup), original);
    // The temporary file carries the process id in its name, and it must be gone once the write
    // has succeeded.
    EXPECT_FALSE(std::filesystem::exists(file + ".tessaryn-" + std::to_string(::getpid()) + ".tmp"));

    connector.remove(home.path());
    const auto after = nlohmann::ordered_json::parse(slurp(file));
    EXPECT_EQ(after["mcpServers"].size(), 1u);
    EXPECT_TRUE(after["mcpServers"].contains("other"));
    EXPECT_EQ(connector.detect(kBridgePath, home.path()).state, McpInstallState::notInstalled);

    // Removing what is not there does not touch the file.
    struct stat before {};
    ::stat(file.c_str(), &before);
    // Together with the times taken above, this tells an untouched file from one rewritten with
    // the same bytes. The pause that follows gives a rewrite a visibly later time.
    const std::string bytes = slurp(file);
    ::usleep(20000);
    connector.remove(home.path());
    struct stat later {};
    ::stat(file.c_str(), &later);
    EXPECT_EQ(slurp(file), bytes);
    // Equal content alone would also pass after a needless rewrite, so the modification time is
    // compared down to the nanosecond.
    EXPECT_EQ(later.st_mtim.tv_nsec, before.st_mtim.tv_nsec);
    EXPECT_EQ(later.st_mtim.tv_sec, before.st_mtim.tv_sec);
}

TEST(JsonConnector, DetectReadsWhatTheFileHolds) {
    struct Case {
        const char* name;
        std::string content;
        McpInstallState state;
        std::optional<std::string> detail;
    };
    // Blank text and null servers count as nothing installed, while invalid JSON, a wrong
    // container type or the byte 0xff, which UTF-8 never uses, make the file unreadable. The
    // script may stand anywhere among the args, and the number 4 beside it does no harm. A
    // matching script is not enough: /gone/node does not exist, so that entry is stale and its
    // detail joins command and script with a space.
    const std::vector<Case> cases = {
        {"blank", "  \n", McpInstallState::notInstalled, std::nullopt},
        {"null servers", R"({"mcpServers": null})", McpInstallState::notInstalled, std::nullopt},
        {"comments", "{\n// mine\n\"mcpServers\": {}\n}", McpInstallState::unreadable, std::nullopt},
        {"trailing comma", R"({"mcpServers": {},})", McpInstallState::unreadable, std::nullopt},
        {"root list", "[]", McpInstallState::unreadable, std::nullopt},
        {"servers list", R"({"mcpServers": []})", McpInstallState::unreadable, std::nullopt},
        {"not UTF-8", "{\"a\": \"\xff\"}", McpInstallState::unreadable, std::nullopt},
        {"entry text", R"({"mcpServers": {"vireldeck": "run me"}})", McpInstallState::stale, "run me"},
        {"entry number", R"({"mcpServers": {"vireldeck": 3}})", McpInstallState::stale, "3"},
        {"bare node among args",
         R"({"mcpServers": {"vireldeck": {"command": "node", "args": ["--x", ")" + kBridgePath + R"(", 4]}}})",
         McpInstallState::installed, std::nullopt},
        {"command gone", R"({"mcpServers": {"vireldeck": {"command": "/gone/node", "args": [")" + kBridgePath + R"("]}}})",
         McpInstallState::stale, "/gone/node " + kBridgePath},
        {"other script", R"({"mcpServers": {"vireldeck": {"command": "node", "args": ["/old.mjs"]}}})",
         McpInstallState::stale, "node /old.mjs"},
        {"no command", R"({"mcpServers": {"vireldeck": {"args": [")" + kBridgePath + R"("]}}})", McpInstallState::stale,
         kBridgePath},
    };
    for (const auto& c : cases) {
        // A new folder for each row, so that no row sees the file of the one before.
        Home home;
        spit(home.claudeCode(), c.content);
        EXPECT_EQ(ClaudeCodeConnector().detect(kBridgePath, home.path()),
                  (McpConnectorStatus{c.state, home.claudeCode(), c.detail}))
            << c.name;
    }
    Home empty;
    // The client's folder does not exist either, and the status still carries the path where the
    // file would be.
    EXPECT_EQ(ClaudeDesktopConnector().detect(kBridgePath, empty.path()),
              (McpConnectorStatus{McpInstallState::notInstalled,
                                  empty.path() + "/.config/Claude/claude_desktop_config.json",
                                  std::nullopt}));
}

TEST(JsonConnector, RefusesFilesItCannotEditAndLeavesThemAlone) {
    Home home;
    const std::string file = home.claudeCode();
    // Valid for a lenient parser but not as strict JSON, and the user's note has to stay, so both
    // install and remove must refuse.
    const std::string commented = "{\n  // keep me\n  \"mcpServers\": {}\n}\n";
    spit(file, commented);
    try {
        (void)ClaudeCodeConnector().install(home.path(), {"node", kBridgePath});
        // Reached only when install did not throw, since the exception jumps to the handler.
        FAIL() << "install wrote a file it cannot edit";
    } catch (const McpConnectorException& refusal) {
        EXPECT_EQ(refusal.message(), file +
                                         " is not in a form Tessaryn can edit safely, so it was left untouched. Set it "
                                         "up manually instead.");
    }
    EXPECT_THROW(ClaudeCodeConnector().remove(home.path()), McpConnectorException);
    EXPECT_EQ(slurp(file), commented);
    // The refusal comes before the backup step, so a file that was not edited gains no copy beside
    // it.
    EXPECT_FALSE(std::filesystem::exists(file + ".tessaryn-backup"));

    // The byte 0xc3 opens a two-byte UTF-8 sequence, but a quotation mark follows it. That is a
    // reading failure and gives a different message from the one for text that is not plain JSON.
    spit(file, "{\"x\": \"\xc3\"}");
    try {
        (void)ClaudeCodeConnector().install(home.path(), {"node", kBridgePath});
        FAIL() << "install wrote an unreadable file";
    } catch (const McpConnectorException& refusal) {
        EXPECT_EQ(refusal.message(), "Could not read " + file + ".");
    }
}

TEST(JsonConnector, CreatesMissingFilesAndFillsBlankOnes) {
    Home home;
    const ClaudeDesktopConnector desktop;
    // Nothing existed under this home, so the install also creates the folders leading to the
    // file, and there is nothing to back up.
    EXPECT_EQ(desktop.install(home.path(), {"node", kBridgePath}), std::nullopt);
    const std::string expected =
        "{\n  \"mcpServers\": {\n    \"vireldeck\": {\n      \"command\": \"node\",\n"
        "      \"args\": [\n        \"" +
        kBridgePath + "\"\n      ]\n    }\n  }\n}\n";
    // Comparing the whole text pins down the layout: two spaces of indent, command before args,
    // and a final newline.
    EXPECT_EQ(slurp(desktop.configPath(home.path())), expected);

    spit(home.claudeCode(), " \n\t");
    // A file holding nothing but whitespace still exists, so it is backed up, and it then gets the
    // same text as a missing one.
    EXPECT_EQ(ClaudeCodeConnector().install(home.path(), {"node", kBridgePath}), home.claudeCode() + ".tessaryn-backup");
    EXPECT_EQ(slurp(home.claudeCode()), expected);
    // Removing from a missing file does nothing.
    Home bare;
    EXPECT_NO_THROW(ClaudeCodeConnector().remove(bare.path()));
    EXPECT_FALSE(std::filesystem::exists(bare.claudeCode()));
}

TEST(HostConfigWrite, FollowsALinkAndKeepsItsTargetOnFailure) {
    Home home;
    const std::string target = home.path() + "/real/config.json";
    std::filesystem::create_directories(home.path() + "/real");
    // 0640 differs from the default of spit, so a write that set a standard mode in place of
    // copying the original's would be noticed.
    spit(target, "{}", 0640);
    std::filesystem::create_symlink(target, home.claudeCode());

    // The backup belongs next to the real file and not next to the link.
    EXPECT_EQ(ClaudeCodeConnector().install(home.path(), {"node", kBridgePath}), target + ".tessaryn-backup");
    // Renaming a new file onto the link's own path would replace the link by a regular file and
    // leave the target out of date.
    EXPECT_TRUE(std::filesystem::is_symlink(home.claudeCode()));
    EXPECT_NE(slurp(target).find("vireldeck"), std::string::npos);
    EXPECT_EQ(modeOf(target), 0640);
    EXPECT_EQ(modeOf(target + ".tessaryn-backup"), 0640);

    // A write that cannot finish leaves the file as it was and no temporary file behind.
    const std::string before = slurp(target);
    // Has to spell the name exactly as the writer does, since the failure below depends on
    // blocking that path.
    const std::string temporary = target + ".tessaryn-" + std::to_string(::getpid()) + ".tmp";
    // A folder with something in it can neither be opened as a file nor deleted by a simple
    // remove, so the temporary file cannot be created.
    std::filesystem::create_directories(temporary + "/blocker");
    EXPECT_THROW((void)writeHostConfig(home.claudeCode(), "{}\n"), std::exception);
    EXPECT_EQ(slurp(target), before);
    // Clears the obstacle, so the next write to the same target can go through.
    std::filesystem::remove_all(temporary);
    // No backup path comes back because the install above already left one beside this target.
    EXPECT_EQ(writeHostConfig(target, "{}\n"), std::nullopt);
    EXPECT_FALSE(std::filesystem::exists(temporary));
}

TEST(HostConfigRead, TellsMissingFromUnreadable) {
    Home home;
    // Missing has its own kind because an install may create such a file, whereas an unreadable
    // one must be left alone.
    EXPECT_EQ(readHostConfig(home.path() + "/none").kind, HostConfigReadKind::missing);
    // A folder or a pipe is not a configuration; reading a pipe must not hang.
    EXPECT_EQ(readHostConfig(home.path()).kind, HostConfigReadKind::unreadable);
    const std::string fifo = home.path() + "/pipe";
    // Opening a pipe for reading normally waits for a writer, and none ever comes here, so a
    // reader that simply opened the path would block the test.
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    EXPECT_EQ(readHostConfig(fifo).kind, HostConfigReadKind::unreadable);
    // The complete two-byte sequence 0xc3 0xa9 is valid UTF-8, unlike the lone 0xc3 refused
    // earlier, and has to come back byte for byte.
    spit(home.path() + "/ok", "caf\xc3\xa9");
    const auto read = readHostConfig(home.path() + "/ok");
    EXPECT_EQ(read.kind, HostConfigReadKind::ok);
    EXPECT_EQ(read.content, "caf\xc3\xa9");
}

}  // namespace
}  // namespace vd
