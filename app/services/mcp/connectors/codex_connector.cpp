#include "services/mcp/connectors/codex_connector.h"

#include "services/mcp/connectors/client_config_folders.h"
#include "services/mcp/connectors/connector_config_io.h"

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <regex>
#include <system_error>

namespace vd {
namespace {

const std::string kName = R"((?:vireldeck|"vireldeck"|'vireldeck'))";

const std::regex& headerRe() {
    static const std::regex re(R"(^\s*\[)");
    return re;
}
const std::regex& ourHeaderRe() {
    static const std::regex re(R"(^\s*\[\s*mcp_servers\s*\.\s*)" + kName + R"(\s*[\].])");
    return re;
}
const std::regex& mcpServersHeaderRe() {
    static const std::regex re(R"(^\s*\[\s*mcp_servers\s*\])");
    return re;
}
const std::regex& dottedAtRootRe() {
    static const std::regex re(R"(^\s*mcp_servers\s*\.\s*)" + kName + R"(\s*[=.])");
    return re;
}
const std::regex& inlineServersAtRootRe() {
    static const std::regex re(R"(^\s*mcp_servers\s*=)");
    return re;
}
const std::regex& keyInServersRe() {
    static const std::regex re(R"(^\s*)" + kName + R"(\s*[=.])");
    return re;
}

bool blankOrComment(const std::string& line) {
    const size_t first = line.find_first_not_of(" \t\r\n\f\v");
    return first == std::string::npos || line[first] == '#';
}

bool blankLine(const std::string& line) {
    return line.find_first_not_of(" \t\r\n\f\v") == std::string::npos;
}

std::string joinLines(const std::vector<std::string>& lines) {
    std::string text;
    for (size_t i = 0; i < lines.size(); ++i) {
        if (i > 0) text.push_back('\n');
        text.append(lines[i]);
    }
    return text;
}

void appendUtf8(std::string& out, uint32_t code) {
    if (code < 0x80) {
        out.push_back(static_cast<char>(code));
    } else if (code < 0x800) {
        out.push_back(static_cast<char>(0xC0 | (code >> 6)));
        out.push_back(static_cast<char>(0x80 | (code & 0x3F)));
    } else if (code < 0x10000) {
        out.push_back(static_cast<char>(0xE0 | (code >> 12)));
        out.push_back(static_cast<char>(0x80 | ((code >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (code & 0x3F)));
    } else {
        out.push_back(static_cast<char>(0xF0 | (code >> 18)));
        out.push_back(static_cast<char>(0x80 | ((code >> 12) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | ((code >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (code & 0x3F)));
    }
}

std::optional<uint32_t> hexCode(const std::string& text, size_t at, size_t digits) {
    if (at + digits > text.size()) return std::nullopt;
    uint32_t code = 0;
    for (size_t i = at; i < at + digits; ++i) {
        const char c = text[i];
        code <<= 4;
        if (c >= '0' && c <= '9')
            code |= static_cast<uint32_t>(c - '0');
        else if (c >= 'a' && c <= 'f')
            code |= static_cast<uint32_t>(c - 'a' + 10);
        else if (c >= 'A' && c <= 'F')
            code |= static_cast<uint32_t>(c - 'A' + 10);
        else
            return std::nullopt;
    }
    if (code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF)) return std::nullopt;
    return code;
}

// The escapes tomlString writes read back as what they stand for; any other escaped character
// stands for itself.
std::string unescapeBasic(const std::string& body) {
    std::string out;
    for (size_t i = 0; i < body.size(); ++i) {
        if (body[i] != '\\' || i + 1 >= body.size()) {
            out.push_back(body[i]);
            continue;
        }
        const char c = body[++i];
        switch (c) {
            case 'n':
                out.push_back('\n');
                break;
            case 't':
                out.push_back('\t');
                break;
            case 'r':
                out.push_back('\r');
                break;
            case 'b':
                out.push_back('\b');
                break;
            case 'f':
                out.push_back('\f');
                break;
            case 'u':
            case 'U': {
                const size_t digits = c == 'u' ? 4 : 8;
                if (const auto code = hexCode(body, i + 1, digits)) {
                    appendUtf8(out, *code);
                    i += digits;
                } else {
                    out.push_back(c);
                }
                break;
            }
            default:
                out.push_back(c);
        }
    }
    return out;
}

std::string dropOwned(const std::vector<std::string>& lines, const std::vector<bool>& owned,
                      const std::vector<std::string>& insert = {}, long insertAt = -1) {
    std::vector<std::string> out;
    bool justDropped = false;
    for (size_t i = 0; i < lines.size(); ++i) {
        if (static_cast<long>(i) == insertAt) out.insert(out.end(), insert.begin(), insert.end());
        if (owned[i]) {
            justDropped = true;
            continue;
        }
        if (justDropped && blankLine(lines[i]) && !out.empty() && blankLine(out.back())) continue;
        out.push_back(lines[i]);
        justDropped = false;
    }
    return joinLines(out);
}

std::string withoutCarriageReturn(const std::string& line) {
    return !line.empty() && line.back() == '\r' ? line.substr(0, line.size() - 1) : line;
}

}  // namespace

std::string tomlString(const std::string& text) {
    std::string out = "\"";
    for (const char c : text) {
        const auto byte = static_cast<unsigned char>(c);
        switch (c) {
            case '\\':
                out.append("\\\\");
                break;
            case '"':
                out.append("\\\"");
                break;
            case '\n':
                out.append("\\n");
                break;
            case '\t':
                out.append("\\t");
                break;
            case '\r':
                out.append("\\r");
                break;
            case '\b':
                out.append("\\b");
                break;
            case '\f':
                out.append("\\f");
                break;
            default:
                if (byte < 0x20 || byte == 0x7F) {
                    char escaped[8];
                    std::snprintf(escaped, sizeof escaped, "\\u%04X", static_cast<unsigned>(byte));
                    out.append(escaped);
                } else {
                    out.push_back(c);
                }
        }
    }
    out.push_back('"');
    return out;
}

std::vector<std::string> tomlStrings(const std::string& text) {
    static const std::regex literal(R"re("((?:[^"\\]|\\[\s\S])*)"|'([^']*)')re");
    std::vector<std::string> strings;
    for (auto it = std::sregex_iterator(text.begin(), text.end(), literal); it != std::sregex_iterator(); ++it) {
        const std::smatch& match = *it;
        strings.push_back(match[1].matched ? unescapeBasic(match[1].str()) : match[2].str());
    }
    return strings;
}

std::string tomlBlock(const McpLaunch& launch) {
    std::string block = "[mcp_servers.vireldeck]\ncommand = ";
    block.append(tomlString(launch.command)).append("\nargs = [").append(tomlString(launch.script)).append("]");
    return block;
}

std::vector<std::string> splitTomlLines(const std::string& text) {
    std::vector<std::string> lines;
    size_t start = 0;
    for (;;) {
        const size_t end = text.find('\n', start);
        if (end == std::string::npos) {
            lines.push_back(text.substr(start));
            return lines;
        }
        lines.push_back(text.substr(start, end - start));
        start = end + 1;
    }
}

std::vector<bool> ownedTessarynLines(const std::vector<std::string>& lines) {
    std::vector<bool> owned(lines.size(), false);
    std::vector<bool> header(lines.size(), false);
    bool current = false;
    for (size_t i = 0; i < lines.size(); ++i) {
        if (std::regex_search(lines[i], headerRe())) {
            header[i] = true;
            current = std::regex_search(lines[i], ourHeaderRe());
        }
        owned[i] = current;
    }
    // Trailing blank and comment lines of a run belong to whatever table follows.
    for (size_t i = lines.size(); i-- > 0;) {
        const bool endsRun = owned[i] && (i + 1 == lines.size() || !owned[i + 1]);
        if (endsRun && !header[i] && blankOrComment(lines[i])) owned[i] = false;
    }
    return owned;
}

bool definesTessarynUneditably(const std::string& text) {
    enum class Section { root, servers, other } section = Section::root;
    for (const auto& line : splitTomlLines(text)) {
        if (std::regex_search(line, headerRe())) {
            section = std::regex_search(line, mcpServersHeaderRe()) ? Section::servers : Section::other;
            continue;
        }
        if (section == Section::root &&
            (std::regex_search(line, dottedAtRootRe()) || std::regex_search(line, inlineServersAtRootRe()))) {
            return true;
        }
        if (section == Section::servers && std::regex_search(line, keyInServersRe())) return true;
    }
    return false;
}

std::optional<CodexLaunch> parseCodexLaunch(const std::string& text) {
    const auto lines = splitTomlLines(text);
    const auto owned = ownedTessarynLines(lines);
    std::vector<std::string> ours;
    for (size_t i = 0; i < lines.size(); ++i) {
        if (owned[i]) ours.push_back(lines[i]);
    }
    if (ours.empty()) return std::nullopt;

    CodexLaunch launch;
    static const std::regex commandRe(R"(^\s*command\s*=\s*(.+)$)");
    for (const auto& line : ours) {
        std::smatch match;
        const std::string bare = withoutCarriageReturn(line);
        if (std::regex_search(bare, match, commandRe)) {
            const auto strings = tomlStrings(match[1].str());
            if (!strings.empty()) launch.command = strings.front();
            break;
        }
    }
    // The list may span lines; it ends at the first "]".
    static const std::regex argsRe(R"((?:^|\n)[ \t\r\f\v]*args\s*=\s*\[([\s\S]*?)\])");
    const std::string joined = joinLines(ours);
    std::smatch match;
    if (std::regex_search(joined, match, argsRe)) launch.args = tomlStrings(match[1].str());
    return launch;
}

std::string upsertTessarynToml(const std::string& text, const McpLaunch& launch) {
    const auto lines = splitTomlLines(text);
    const auto owned = ownedTessarynLines(lines);
    for (size_t i = 0; i < owned.size(); ++i) {
        if (owned[i]) return dropOwned(lines, owned, splitTomlLines(tomlBlock(launch)), static_cast<long>(i));
    }
    if (blankLine(text)) return tomlBlock(launch) + "\n";
    std::string out = text;
    if (out.back() != '\n') out.push_back('\n');
    if (out.size() < 2 || out.compare(out.size() - 2, 2, "\n\n") != 0) out.push_back('\n');
    out.append(tomlBlock(launch)).push_back('\n');
    return out;
}

std::optional<std::string> removeTessarynToml(const std::string& text) {
    const auto lines = splitTomlLines(text);
    const auto owned = ownedTessarynLines(lines);
    bool any = false;
    for (const bool flag : owned) any = any || flag;
    if (!any) return std::nullopt;
    return dropOwned(lines, owned);
}

std::string CodexConnector::configPath(const std::string& hostHome) const {
    return joinPath({codexHomeFolder(hostHome), "config.toml"});
}

McpConnectorStatus CodexConnector::detect(const std::string& bridgePath, const std::string& hostHome) const {
    const std::string path = configPath(hostHome);
    const HostConfigRead read = readHostConfig(path);
    if (read.kind == HostConfigReadKind::missing) return {McpInstallState::notInstalled, path, std::nullopt};
    if (read.kind == HostConfigReadKind::unreadable || definesTessarynUneditably(read.content)) {
        return {McpInstallState::unreadable, path, std::nullopt};
    }
    const auto launch = parseCodexLaunch(read.content);
    if (!launch) return {McpInstallState::notInstalled, path, std::nullopt};
    const McpInstallState state = judgeLaunch(launch->args, bridgePath, launch->command);
    if (state == McpInstallState::stale) return {state, path, launchDetail(launch->command, launch->args)};
    return {state, path, std::nullopt};
}

std::string CodexConnector::readForWrite(const std::string& file) {
    const HostConfigRead read = readHostConfig(file);
    if (read.kind == HostConfigReadKind::unreadable) throw McpConnectorException("Could not read " + file + ".");
    if (definesTessarynUneditably(read.content)) {
        throw McpConnectorException(file +
                                    " defines vireldeck in a form Tessaryn cannot edit safely, so it was left "
                                    "untouched. Set it up manually instead.");
    }
    return read.content;
}

std::optional<std::string> CodexConnector::install(const std::string& hostHome, const McpLaunch& launch) const {
    const std::string path = configPath(hostHome);
    const std::string text = readForWrite(path);
    return writeHostConfig(path, upsertTessarynToml(text, launch));
}

void CodexConnector::remove(const std::string& hostHome) const {
    const std::string path = configPath(hostHome);
    std::error_code error;
    if (!std::filesystem::exists(path, error) && !error) return;
    const auto removed = removeTessarynToml(readForWrite(path));
    if (removed) (void)writeHostConfig(path, *removed);
}

}  // namespace vd
