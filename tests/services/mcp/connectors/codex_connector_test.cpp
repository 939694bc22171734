/*
 * Tests the editing of Codex's TOML configuration, first as plain text and then through the
 * connector and a real file. The text functions insert, replace, remove and read back the
 * vireldeck table while the user's other lines stay as they were, and they recognise definitions
 * that cannot be edited by whole tables. The connector test then runs detect, install and remove
 * in sequence on one file, where later expectations depend on the backup left by earlier steps.
 * Python's tomllib serves as a second opinion on what was written.
 */
#include "services/mcp/connectors/codex_connector.h"
#include "support/python_runner.h"

#include "connector_test_support.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>
#include <filesystem>
#include <nlohmann/json.hpp>

namespace vd {
namespace {

using test::slurp;
using test::spit;

const std::string kBridge = "/h/.vireldeck/bridge/tessaryn_stdio_bridge.mjs";
const McpLaunch kLaunch{"node", kBridge};
// The exact text an install writes, without a final newline, so that the expectations can put it
// in the middle of a file as well as at its end.
const std::string kBlock = "[mcp_servers.vireldeck]\ncommand = \"node\"\nargs = [\"" + kBridge + "\"]";

TEST(CodexToml, UpsertOwnsOnlyTheApplicationsTables) {
    struct Case {
        const char* name;
        std::string before;
        std::string after;
    };
    // Whitespace alone counts as empty, and appended text is set off by exactly one blank line. In
    // the sub-table row the env table goes with its parent, and the spaced and quoted header names
    // the same key, so both runs collapse into one block at the first one's place. The name is
    // compared whole, so vireldeck2 is left alone.
    const std::vector<Case> cases = {
        {"empty", " \n", kBlock + "\n"},
        {"no final newline", "model = \"o3\"", "model = \"o3\"\n\n" + kBlock + "\n"},
        {"ends with a blank line", "model = \"o3\"\n\n", "model = \"o3\"\n\n" + kBlock + "\n"},
        {"replaces in place, keeps the next table's comment",
         "a = 1\n\n[mcp_servers.vireldeck]\ncommand = \"old\"\nargs = []\n\n# the next one\n[other]\nb = 2\n",
         "a = 1\n\n" + kBlock + "\n\n# the next one\n[other]\nb = 2\n"},
        {"sub-table and a second run go",
         "[mcp_servers.vireldeck]\ncommand = \"old\"\n[mcp_servers.vireldeck.env]\nK = \"v\"\n\n[x]\ny = 1\n\n"
         "[ mcp_servers . \"vireldeck\" ]\nargs = []\n",
         kBlock + "\n\n[x]\ny = 1\n"},
        {"a similar name and an array of tables stay",
         "[mcp_servers.vireldeck2]\ncommand = \"a\"\n\n[[mcp_servers.vireldeck]]\ncommand = \"b\"\n",
         "[mcp_servers.vireldeck2]\ncommand = \"a\"\n\n[[mcp_servers.vireldeck]]\ncommand = \"b\"\n\n" + kBlock + "\n"},
    };
    for (const auto& c : cases) EXPECT_EQ(upsertTessarynToml(c.before, kLaunch), c.after) << c.name;

    // No value means there was nothing to remove, which a caller can tell from the empty text left
    // when the block was the whole file.
    EXPECT_EQ(removeTessarynToml("x = 1\n"), std::nullopt);
    EXPECT_EQ(removeTessarynToml(kBlock + "\n"), "");
    // The user's leading blank lines survive, and the gaps before and after the block shrink to
    // one blank line.
    EXPECT_EQ(removeTessarynToml("\n\na = 1\n\n" + kBlock + "\n\n[b]\n"), "\n\na = 1\n\n[b]\n");
}

TEST(CodexToml, RecognisesDefinitionsLineEditingCannotChange) {
    struct Case {
        std::string text;
        bool uneditable;
    };
    // A dotted key, an inline table or a key under [mcp_servers] defines the entry without a
    // header of its own. The third row counts although it never names vireldeck, because TOML
    // forbids extending an inline table with a later header. Under [other] the dotted key means
    // other.mcp_servers.vireldeck, a different entry.
    const std::vector<Case> cases = {
        {"mcp_servers.vireldeck.command = \"node\"\n", true},
        {"mcp_servers.\"vireldeck\" = { command = \"node\" }\n", true},
        {"mcp_servers = { other = { command = \"x\" } }\n", true},
        {"[mcp_servers]\nvireldeck = { command = \"node\" }\n", true},
        {"[mcp_servers]\nother = { command = \"node\" }\n", false},
        {"[other]\nmcp_servers.vireldeck.command = \"x\"\n", false},
        {"[[mcp_servers.vireldeck]]\ncommand = \"b\"\n", false},
        {kBlock + "\n", false},
    };
    for (const auto& c : cases) EXPECT_EQ(definesTessarynUneditably(c.text), c.uneditable) << c.text;
}

TEST(CodexToml, ReadsTheLaunchBackAsWrittenAndAsTomlReadsIt) {
    // Quotation marks, backslashes and control characters survive the round trip, and the file stays TOML.
    const McpLaunch odd{"C:\\Program Files\\node \"x\".exe", "/home/a b/it's\tnew\nline.mjs"};
    // The block follows an unrelated table, so the reader has to find its own header first.
    const std::string text = "# mine\n[other]\nk = 'v'\n\n" + tomlBlock(odd) + "\n";
    const auto launch = parseCodexLaunch(text);
    ASSERT_TRUE(launch);
    EXPECT_EQ(launch->command, odd.command);
    EXPECT_EQ(launch->args, std::vector<std::string>{odd.script});
    // The writer and the reader above could share the same escaping mistake and still agree, so
    // tomllib reads the text too. The answer comes back as JSON and is compared as values, not as
    // text.
    const std::string judged = test::runPython(
        "import tomllib,sys,json\n"
        "v=tomllib.loads(sys.stdin.read())\n"
        "print(json.dumps([v['mcp_servers']['vireldeck'], v['other']]), end='')",
        text);
    EXPECT_EQ(
        nlohmann::json::parse(judged),
        nlohmann::json::parse(
            R"([{"command": "C:\\Program Files\\node \"x\".exe", "args": ["/home/a b/it's\tnew\nline.mjs"]}, {"k": "v"}])"));

    // A list over several lines, literal strings, and a table without a command.
    const auto multi = parseCodexLaunch("[mcp_servers.vireldeck]\nargs = [\n  '/lit\\eral.mjs',\n  \"b\"\n]\n");
    ASSERT_TRUE(multi);
    // A table without a command still yields a launch with its args; no launch at all is returned
    // when the table itself is missing, as in the last check.
    EXPECT_EQ(multi->command, std::nullopt);
    // Single quotes make a TOML literal string, in which the backslash is an ordinary character
    // and must not be read as an escape.
    EXPECT_EQ(multi->args, (std::vector<std::string>{"/lit\\eral.mjs", "b"}));
    EXPECT_EQ(parseCodexLaunch("[mcp_servers.other]\ncommand = \"x\"\n"), std::nullopt);
}

TEST(CodexConnector, InstallsDetectsAndRemovesThroughTheFile) {
    QTemporaryDir dir;
    const std::string home = dir.path().toStdString();
    const CodexConnector connector;
    const std::string file = connector.configPath(home);
    // A missing file is reported as not installed, together with the path that was looked at.
    EXPECT_EQ(connector.detect(kBridge, home), (McpConnectorStatus{McpInstallState::notInstalled, file, std::nullopt}));
    EXPECT_NO_THROW(connector.remove(home));
    EXPECT_FALSE(std::filesystem::exists(file));

    // There was no file to keep a copy of, so no backup path comes back.
    EXPECT_EQ(connector.install(home, kLaunch), std::nullopt);
    EXPECT_EQ(slurp(file), kBlock + "\n");
    EXPECT_EQ(connector.detect(kBridge, home).state, McpInstallState::installed);
    connector.remove(home);
    // Removing the only table leaves an empty file in place; the file is not deleted.
    EXPECT_EQ(slurp(file), "");

    const std::string mine = "# my settings\nmodel = \"o3\"\n\n[mcp_servers.vireldeck]\nargs = [\"/old.mjs\"]\n";
    spit(file, mine, 0600);
    // The table exists but its args do not name the current bridge, which makes it stale. Without
    // a command, the detail is just the argument.
    EXPECT_EQ(connector.detect(kBridge, home), (McpConnectorStatus{McpInstallState::stale, file, "/old.mjs"}));
    // The backup of the first edit (the removal above) stays; this install makes none.
    EXPECT_EQ(connector.install(home, kLaunch), std::nullopt);
    // It holds the block because that was the file's content just before the removal, not the
    // settings written afterwards.
    EXPECT_EQ(slurp(file + ".tessaryn-backup"), kBlock + "\n");
    EXPECT_EQ(test::modeOf(file), 0600);
    EXPECT_EQ(slurp(file), "# my settings\nmodel = \"o3\"\n\n" + kBlock + "\n");
    EXPECT_EQ(test::runPython("import tomllib,sys\nv=tomllib.loads(sys.stdin.read())\n"
                              "print(v['model'], v['mcp_servers']['vireldeck']['args'], end='')",
                              slurp(file)),
              "o3 ['" + kBridge + "']");

    // Valid TOML, but the entry is a key inside [mcp_servers] and has no table that could be
    // swapped out.
    const std::string refused = "[mcp_servers]\nvireldeck = { command = \"node\" }\n";
    spit(file, refused);
    EXPECT_EQ(connector.detect(kBridge, home).state, McpInstallState::unreadable);
    try {
        (void)connector.install(home, kLaunch);
        // FAIL leaves the test at once, so it is reached only if install returned normally. The
        // catch is written out because the message is checked as well as the type.
        FAIL() << "an uneditable definition was rewritten";
    } catch (const McpConnectorException& refusal) {
        EXPECT_EQ(refusal.message(), file +
                                         " defines vireldeck in a form Tessaryn cannot edit safely, so it was left "
                                         "untouched. Set it up manually instead.");
    }
    // The refusal has to come before any write, so the bytes are compared and not just the state.
    EXPECT_EQ(slurp(file), refused);
}

}  // namespace
}  // namespace vd
