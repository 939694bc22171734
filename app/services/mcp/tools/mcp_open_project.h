// What the project tools need of the open product project, behind a narrow seam so that the
// project registry can supply it and tests can fake it.
#pragma once

#include "framework/async/task.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace vd {

class McpShowcaseAccess;

class McpOpenProject {
  public:
    virtual ~McpOpenProject() = default;
    // The file the project is bound to; none until it is first saved.
    virtual std::optional<std::string> path() const = 0;
    virtual bool hasUnsavedChanges() const = 0;
    // Each answers whether it succeeded; the project shows its own notice on failure.
    virtual Task<bool> save() = 0;
    virtual Task<bool> saveTo(std::string path) = 0;
    virtual Task<bool> open(std::string path) = 0;
    // A seed gives the same starter icon every time; none draws one from the clock.
    virtual Task<void> newProject(std::optional<int64_t> seed) = 0;
    // Why the last open or save failed, for the agent; none when it is not known.
    virtual std::optional<std::string> lastFailure() const { return std::nullopt; }
    // What the project last opened had left out past the reader's caps, and why.
    virtual std::vector<std::string> leftOutAtOpen() const { return {}; }
    // The media the last save left out of the file, each in the words the window shows.
    virtual std::vector<std::string> leftOutAtSave() const { return {}; }
    // Why the project cannot be replaced (opened over, or made new) now, e.g. an export is drawing
    // its frames from it; none when it can.
    virtual std::optional<std::string> replaceBlocked() const { return std::nullopt; }
};

// Steps the active document's Showcase history. Answers none when the editor is not ready, else
// whether a step was taken back (undo) or put back (redo).
using McpShowcaseStepper = std::function<std::optional<bool>(bool undo)>;

struct McpProjectToolDependencies {
    // The project of the open window, read at every call; null when none is open.
    std::function<std::shared_ptr<McpOpenProject>()> project;
    McpShowcaseStepper step;
    // The open project's Showcase, read after an open or a step; null: nothing is said of its screens.
    std::function<std::shared_ptr<McpShowcaseAccess>()> showcase;
};

}  // namespace vd
