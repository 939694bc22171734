/*
 * Builds the tools that let a client inspect, replace, save and step through the open project,
 * with the coroutines that do the work. The project handlers fetch the project from the
 * dependencies, check arguments and state, and turn the outcome into a JSON answer or a coded
 * error. Creating and opening share one order: refuse a running export, refuse unsaved changes,
 * wait for the replacement, then fetch the project again before describing it. Opening, undo and
 * redo also look for screen media that have gone and attach warnings. Apart from the extension
 * constant no state is kept here.
 */
#include "services/mcp/tools/mcp_vireldeck_tools.h"

#include "core/shortcuts/command_shortcut.h"
#include "services/mcp/protocol/mcp_tool_result.h"
#include "services/mcp/tools/mcp_screen_warnings.h"
#include "services/mcp/tools/mcp_showcase_access.h"

#include <nlohmann/json.hpp>

#include <sys/stat.h>
#include <algorithm>
#include <cctype>
#include <exception>
#include <stdexcept>
#include <variant>

namespace vd {
namespace {

// Matched without regard to case, but appended by saveProject in exactly this spelling.
const std::string kExtension = ".vireldeck";

bool endsWithExtension(const std::string& path) {
    // The length test must come first: stepping back ten characters from the end of a shorter
    // string would leave its range.
    if (path.size() < kExtension.size()) return false;
    return std::equal(
        kExtension.begin(), kExtension.end(), path.end() - static_cast<long>(kExtension.size()), [](char a, char b) {
            // The casts matter because tolower is undefined for a negative char, which bytes of a
            // UTF-8 path can be.
            return std::tolower(static_cast<unsigned char>(a)) == std::tolower(static_cast<unsigned char>(b));
        });
}

// Only the ends are cut: " /a/my deck.vireldeck\n" keeps its inner blank. Text of nothing but
// blanks comes back empty.
std::string trimmed(const std::string& text) {
    const size_t first = text.find_first_not_of(" \t\r\n\f\v");
    if (first == std::string::npos) return {};
    const size_t last = text.find_last_not_of(" \t\r\n\f\v");
    return text.substr(first, last - first + 1);
}

// A "path" of another JSON type is not coerced: the call fails as an internal error.
std::string pathArgument(const Json& arguments) {
    // Missing, null and blank paths all come back as an empty string. openProject then refuses it
    // through refusePath, while saveProject takes it to mean the project's own file.
    if (!arguments.is_object()) return {};
    const auto found = arguments.find("path");
    if (found == arguments.end() || found->is_null()) return {};
    if (!found->is_string()) throw std::invalid_argument("path must be a string");
    return trimmed(found->get<std::string>());
}

// The common answer body of the get, new, open and save tools. The path is read once, so the name
// and the path in one answer agree.
Json describe(const McpOpenProject& project) {
    const auto path = project.path();
    Json description = Json::object();
    description["name"] = mcpProjectTitle(path);
    // A project without a file answers an explicit null, so the key is present either way.
    description["path"] = path ? Json(*path) : Json(nullptr);
    description["unsaved"] = project.hasUnsavedChanges();
    return description;
}

Json noProject() {
    return mcpCodedErrorResult("Vireldeck has no project window open", "no_project");
}

// The reason the project gave for its last failure, as a suffix of the tool's message.
std::string because(const McpOpenProject& project) {
    // With no reason recorded the suffix is empty and the caller's message stands alone; otherwise
    // " - " and the reason follow the path it ends with.
    const std::optional<std::string> reason = project.lastFailure();
    return reason ? " - " + *reason : std::string();
}

// The answer the render tool gives while an export runs.
std::optional<Json> busy(const McpOpenProject& project) {
    // The blocking reason doubles as the message sent to the client. An empty result means the
    // caller may go on; newProject and openProject ask this before they touch the project.
    const std::optional<std::string> blocked = project.replaceBlocked();
    if (!blocked) return std::nullopt;
    return mcpCodedErrorResult(*blocked, "export_running");
}

// Only words the refusal: the caller has to test hasUnsavedChanges() itself before returning this.
Json unsaved(const McpOpenProject& project) {
    std::string message = "the project \"";
    message.append(mcpProjectTitle(project.path()))
        .append(
            "\" has unsaved changes - save it with save_project (pass a path when it has never been saved), then "
            "try again. Unsaved work is never discarded from here.");
    return mcpCodedErrorResult(message, "unsaved_changes");
}

// Agent paths are taken as given but must name a file by absolute path; a NUL would cut the name short.
std::optional<Json> refusePath(const std::string& path) {
    // A JSON string can carry an escaped NUL into a std::string, but c_str() users such as stat
    // would stop reading there and see another name.
    if (path.find('\0') != std::string::npos) return mcpCodedErrorResult("path holds a NUL character", "bad_path");
    // The empty test guards front(), which is undefined on an empty string. Both
    // "decks/a.vireldeck" and "~/a.vireldeck" are refused, since neither begins with a slash.
    if (path.empty() || path.front() != '/') return mcpCodedErrorResult("path must be absolute: " + path, "bad_path");
    return std::nullopt;
}

// seedSchema adds to the "properties" object made here, so it has to stay an object and not become
// null or an array.
Json noArguments() {
    return Json{{"type", "object"}, {"properties", Json::object()}};
}

Json seedSchema() {
    Json schema = noArguments();
    // These bounds repeat the check in seedArgument (2147483647 is 0x7FFFFFFF); change both
    // together, or the schema will promise values the tool refuses.
    schema["properties"]["seed"] =
        Json{{"type", "integer"}, {"minimum", 0}, {"maximum", 2147483647},
             {"description", "Picks the starter icon's glyph and look; omitted: a fresh one each time."}};
    return schema;
}

Json pathSchema(const std::string& description, bool required) {
    Json schema = Json::object();
    schema["type"] = "object";
    schema["properties"] = Json{{"path", Json{{"type", "string"}, {"description", description}}}};
    // The key is left out altogether for save_project, where a missing path has a meaning of its
    // own.
    if (required) schema["required"] = Json::array({"path"});
    return schema;
}

Task<Json> getProject(McpProjectToolDependencies deps, Json) {
    const auto project = deps.project ? deps.project() : nullptr;
    if (!project) co_return noProject();
    co_return mcpJsonToolResult(describe(*project));
}

// The optional whole-number "seed" of new_project, or why it is refused.
std::variant<std::optional<int64_t>, Json> seedArgument(const Json& arguments) {
    // Absent and null seeds are alike: the first alternative of the variant, holding an empty
    // optional. A refusal is the Json alternative, ready to be sent.
    if (!arguments.is_object() || !arguments.contains("seed") || arguments["seed"].is_null()) return std::nullopt;
    const Json& seed = arguments["seed"];
    // The integer test refuses 2.0 and "2". Unsigned values too large for int64_t turn negative in
    // get, so the lower bound catches them: 18446744073709551615 reads as -1.
    if (!seed.is_number_integer() || seed.get<int64_t>() < 0 || seed.get<int64_t>() > 0x7FFFFFFF) {
        return mcpCodedErrorResult("seed must be a whole number from 0 to 2147483647", "bad_argument");
    }
    return std::optional<int64_t>(seed.get<int64_t>());
}

Task<Json> newProject(McpProjectToolDependencies deps, Json arguments) {
    const auto project = deps.project ? deps.project() : nullptr;
    if (!project) co_return noProject();
    // Arguments are checked before the project's state, so a bad seed is reported as such even
    // while an export runs. Nothing is changed until all the refusals are passed.
    const auto seed = seedArgument(arguments);
    if (const Json* refused = std::get_if<Json>(&seed)) co_return *refused;
    if (std::optional<Json> refused = busy(*project)) co_return *refused;
    if (project->hasUnsavedChanges()) co_return unsaved(*project);
    Task<void> making = project->newProject(std::get<std::optional<int64_t>>(seed));
    co_await std::move(making);
    // The project is asked for again after the wait, as the one fetched before it need not be the
    // open one any more.
    const auto current = deps.project();
    if (!current) co_return noProject();
    co_return mcpJsonToolResult(describe(*current));
}

// The window's notice for each screen medium of the opened project's Showcase that is gone.
Task<std::vector<std::string>> missingScreensOf(const McpProjectToolDependencies& deps) {
    // The reference to deps has to outlive the waits below. It does for openProject and step,
    // which hold deps in their own coroutine frames and await this task before they return.
    const auto showcase = deps.showcase ? deps.showcase() : nullptr;
    // Warnings are extra information, so having no Showcase, or one that is no app icon, gives an
    // empty list and not an error.
    if (!showcase || !showcase->isAppIcon() || !showcase->current()) co_return std::vector<std::string>{};
    // Copied before the first wait, so the catalog lookup and the media check work on the same
    // settings even if the Showcase changes meanwhile.
    const ShowcaseSettings settings = showcase->current()->settings;
    std::optional<ShowcaseAssetCatalog> catalog;
    try {
        Task<ShowcaseAssetCatalog> loading = showcase->catalog();
        catalog = co_await std::move(loading);
    } catch (const std::exception&) {
        // Without the catalog the main screen alone is looked at.
    }
    // The catalog is a local of this frame, so what is looked up in it stays valid until the wait
    // below ends. After a failed load nullptr takes the device's place.
    Task<std::vector<std::string>> looking =
        mcpMissingScreenWarnings(settings, catalog ? (*catalog)[settings.deviceId] : nullptr);
    co_return co_await std::move(looking);
}

Task<Json> openProject(McpProjectToolDependencies deps, Json arguments) {
    const auto project = deps.project ? deps.project() : nullptr;
    if (!project) co_return noProject();
    const std::string path = pathArgument(arguments);
    if (auto refused = refusePath(path)) co_return *refused;
    // Unlike saveProject, which appends a missing extension, opening refuses the path, since the
    // file named must already exist as given.
    if (!endsWithExtension(path)) {
        co_return mcpCodedErrorResult("not a Vireldeck project (want a " + kExtension + " file): " + path, "bad_path");
    }
    struct stat info {};
    // stat follows symbolic links, so a link to a regular file passes the check below. This runs
    // before the "already open" answer, so a project whose file has since been deleted answers
    // not_found.
    if (::stat(path.c_str(), &info) != 0) co_return mcpCodedErrorResult("no file at " + path, "not_found");
    // A pipe or a device would block the window while it is read.
    if (!S_ISREG(info.st_mode)) co_return mcpCodedErrorResult("not a regular file: " + path, "bad_path");
    // Compared as text. It comes before the export and unsaved checks on purpose of order: asking
    // for the file that is already open replaces nothing, so it succeeds even with unsaved
    // changes, which stay as they are.
    if (project->path() == path) {
        Json description = describe(*project);
        description["note"] = "already open";
        co_return mcpJsonToolResult(description);
    }
    if (std::optional<Json> refused = busy(*project)) co_return *refused;
    if (project->hasUnsavedChanges()) co_return unsaved(*project);
    Task<bool> opening = project->open(path);
    const bool opened = co_await std::move(opening);
    // The reason is read from the project that was asked to open the file, as that is where the
    // failure was recorded.
    if (!opened)
        co_return mcpCodedErrorResult("the project could not be opened: " + path + because(*project), "open_failed");
    const auto current = deps.project();
    if (!current) co_return noProject();
    Json description = describe(*current);
    // Taken from the project fetched after the wait, and added only when something was left out,
    // so a missing "leftOut" means nothing was.
    if (const std::vector<std::string> leftOut = current->leftOutAtOpen(); !leftOut.empty())
        description["leftOut"] = leftOut;
    Task<std::vector<std::string>> looking = missingScreensOf(deps);
    mcpAddWarnings(description, co_await std::move(looking));
    co_return mcpJsonToolResult(description);
}

Task<Json> saveProject(McpProjectToolDependencies deps, Json arguments) {
    const auto project = deps.project ? deps.project() : nullptr;
    if (!project) co_return noProject();
    std::string path = pathArgument(arguments);
    // The project's own path then runs through the same checks as a given one, and the extension
    // is appended to it too if it lacks it.
    if (path.empty()) {
        const auto own = project->path();
        if (!own) {
            co_return mcpCodedErrorResult("this project has never been saved - pass an absolute path", "no_path");
        }
        path = *own;
    }
    if (auto refused = refusePath(path)) co_return *refused;
    // "/a/deck" becomes "/a/deck.vireldeck", while "/a/deck.VIRELDECK" is left alone because the
    // test ignores case. This must happen before the comparison below, so that the short form of
    // the project's own path still counts as its own file.
    if (!endsWithExtension(path)) path.append(kExtension);
    bool saved = false;
    // An exact match of the text saves in place; a different path goes through saveTo. Neither
    // branch asks busy(), so a running export does not make this handler refuse.
    if (project->path() == path) {
        Task<bool> saving = project->save();
        saved = co_await std::move(saving);
    } else {
        Task<bool> saving = project->saveTo(path);
        saved = co_await std::move(saving);
    }
    if (!saved)
        co_return mcpCodedErrorResult("the project could not be saved to " + path + because(*project), "save_failed");
    Json description = describe(*project);
    // Media left out by a save are listed under "warnings"; "leftOut" is the key openProject uses
    // for what was dropped while reading.
    if (const std::vector<std::string> leftOut = project->leftOutAtSave(); !leftOut.empty())
        description["warnings"] = leftOut;
    co_return mcpJsonToolResult(description);
}

Task<Json> step(McpProjectToolDependencies deps, bool undo) {
    // Three outcomes fold into one optional: no value when there is no step function or it cannot
    // act, false when the history is empty, true when a step was made.
    const std::optional<bool> stepped = deps.step ? deps.step(undo) : std::nullopt;
    if (!stepped) co_return mcpToolResult("the editor is not ready", true);
    // An empty history is not a success: the answer says that nothing moved.
    Json answer = Json::object();
    // The key follows the direction: an undo that moved gives {"undone": true}, a redo with
    // nothing left gives {"redone": false} and a note.
    answer[undo ? "undone" : "redone"] = *stepped;
    if (!*stepped) answer["note"] = undo ? "nothing to undo" : "nothing to redo";
    // A step may bring back a screen whose medium has gone since.
    if (*stepped) {
        Task<std::vector<std::string>> looking = missingScreensOf(deps);
        mcpAddWarnings(answer, co_await std::move(looking));
    }
    co_return mcpJsonToolResult(answer);
}

// The shortcut as the running system's menus show it (Ctrl+Z here, Cmd+Z on a Mac).
std::string menuShortcut(TessarynCommand command) {
    return commandShortcut(command).keySequence().toString(QKeySequence::NativeText).toStdString();
}

McpTool tool(std::string name, std::string description, Json schema, McpTool::Handler handler) {
    McpTool out;
    out.name = std::move(name);
    out.description = std::move(description);
    out.inputSchema = std::move(schema);
    out.handler = std::move(handler);
    return out;
}

}  // namespace

std::string mcpProjectTitle(const std::optional<std::string>& path) {
    if (!path) return "Untitled";
    // Both separators count, so a backslash in a name also cuts it. "/home/a/Deck.vireldeck" has
    // its last slash at index 7, leaving "Deck.vireldeck"; dropping ten characters gives "Deck".
    const size_t slash = path->find_last_of("/\\");
    std::string name = slash == std::string::npos ? *path : path->substr(slash + 1);
    if (endsWithExtension(name)) name.resize(name.size() - kExtension.size());
    return name;
}

// Each handler captures its own copy of deps and passes another into the coroutine, whose frame
// then owns it. A running call therefore does not depend on the list or the lambda staying alive.
// The descriptions are what a client reads, so the error codes and answer keys they name have to
// match those the handlers send.
std::vector<McpTool> mcpProjectTools(McpProjectToolDependencies deps) {
    std::vector<McpTool> tools;
    tools.push_back(
        tool("get_project",
             "The open Vireldeck project: its name, the absolute .vireldeck path it is saved to (null until "
             "it is saved) and whether it has unsaved changes. One project is open at a time; its Showcase "
             "is what get_showcase reads.",
             noArguments(), [deps](Json arguments) { return getProject(deps, std::move(arguments)); }));
    tools.push_back(tool("new_project",
                         "Replaces the open project with a new one (a random icon, the starter move). Refused while "
                         "the open project has unsaved changes (`unsaved_changes`) - save it first; nothing is ever "
                         "discarded from here. Give `seed` to get the same starter icon every time.",
                         seedSchema(), [deps](Json arguments) { return newProject(deps, std::move(arguments)); }));
    tools.push_back(tool("open_project",
                         "Opens a saved .vireldeck project in place of the open one. Give an absolute path. Refused "
                         "while the open project has unsaved changes (`unsaved_changes`). A file past the reader's "
                         "caps is refused with the cap it passed; `leftOut` lists what an opened file held past a "
                         "cap and why (embedded LUTs that are no small table, font rows past what one file serves); "
                         "`warnings` names each screen picture or video of its Showcase whose file is gone, in the "
                         "words the window shows (the App icon screen is shown instead).",
                         pathSchema("Absolute path to a .vireldeck file.", true),
                         [deps](Json arguments) { return openProject(deps, std::move(arguments)); }));
    tools.push_back(tool("save_project",
                         "Writes the project to a .vireldeck file, its pictures and videos embedded, so it reopens "
                         "anywhere. Omit `path` to save to the file it was opened from or last saved to; a project "
                         "never saved needs an absolute `path` (.vireldeck is added when missing), and is bound to it "
                         "afterwards. A file is only ever replaced whole: where that cannot be done (a folder that "
                         "takes no new file, a full disk, a path that is no regular file), nothing is written, the "
                         "error answer says why and the project stays unsaved. A picture or video the Showcase names "
                         "whose file is gone is kept from the file being replaced when an earlier save embedded it; "
                         "otherwise the project is saved without it and `warnings` names each medium left out.",
                         pathSchema("Absolute .vireldeck path. Omitted: the project's own file.", false),
                         [deps](Json arguments) { return saveProject(deps, std::move(arguments)); }));
    // The shortcut text is worked out here, once, when the list is built. Undo and redo share one
    // coroutine and differ only in the flag passed to it.
    tools.push_back(tool("undo",
                         "Takes back the last change to the Showcase, as " + menuShortcut(TessarynCommand::undo) +
                             " does. One template, one timeline write or one edit in the window is one step. "
                             "`warnings` names a screen picture or video it brings back whose file is gone.",
                         noArguments(), [deps](Json) { return step(deps, true); }));
    tools.push_back(tool("redo",
                         "Puts back the last change undo took back, as " + menuShortcut(TessarynCommand::redo) +
                             " does.",
                         noArguments(), [deps](Json) { return step(deps, false); }));
    return tools;
}

}  // namespace vd
