/*
 * Swaps each occurrence of the codebase word for the product name in one left-to-right pass, so
 * "Quit Tessaryn." becomes "Quit Vireldeck."; text without the word comes back unchanged.
 */
#include "services/mcp/connectors/mcp_app_identity.h"

namespace vd {

std::string mcpAppCopy(const std::string& text) {
    static const std::string from = "Tessaryn";
    static const std::string to = "Vireldeck";
    std::string out;
    size_t start = 0;
    for (;;) {
        const size_t found = text.find(from, start);
        if (found == std::string::npos) break;
        out.append(text, start, found - start).append(to);
        start = found + from.size();
    }
    out.append(text, start, std::string::npos);
    return out;
}

}  // namespace vd
