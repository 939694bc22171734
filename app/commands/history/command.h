// An undoable edit. The history that executed it owns it and disposes it once when it drops it.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

namespace vd {

struct CommandContext;

class Command {
  public:
    virtual ~Command() = default;

    virtual void execute(const CommandContext& context) = 0;
    virtual void undo(const CommandContext& context) = 0;
    // The step's name for the user.
    virtual std::string label() const = 0;
    // The name reported to analytics: the command type's stable name.
    virtual std::string analyticsName() const = 0;
    // The memory the command keeps alive, counted against the history's budget.
    virtual int64_t retainedBytes() const = 0;
    virtual void dispose() {}
};

using CommandPtr = std::shared_ptr<Command>;

}  // namespace vd
