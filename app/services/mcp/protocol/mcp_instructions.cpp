/*
 * Keeps the guidance text in a function-local static, built on the first call and handed out by
 * reference from then on.
 */
#include "services/mcp/protocol/mcp_instructions.h"

namespace vd {

const std::string& mcpInstructions() {
    // The adjacent literals join into one string, so each line needs its own \n. Tool names such
    // as get_project and save_project are plain text here: renaming a tool means editing this text
    // too, and the compiler will not notice a mismatch.
    static const std::string text =
        "Vireldeck makes 3D device videos (an App Showcase): a phone, tablet, foldable or\n"
        "laptop on a set, the user's app icon or screen on it, and a camera move. One\n"
        "project is open at a time; you are driving it.\n"
        "\n"
        "Call get_project, then get_showcase: it returns the timeline (null until one\n"
        "exists) and the vocabulary every field may take - devices, environments,\n"
        "anchors, easings, track fields. A value outside it is reported in `unread`\n"
        "rather than refused, so read what each write returns.\n"
        "\n"
        "The loop: apply_showcase_template or set_showcase_timeline -> render_appicon_showcase\n"
        "(png at a moment) -> LOOK AT IT -> nudge. render_appicon_showcase with format mp4\n"
        "writes the video. Every write is one step on the Showcase history (undo / redo).\n"
        "\n"
        "save_project keeps the project; new_project and open_project refuse while it has\n"
        "unsaved changes - save first, never discard the user's work.\n";
    return text;
}

}  // namespace vd
