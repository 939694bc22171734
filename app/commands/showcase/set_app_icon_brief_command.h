// One change of the app-icon brief: sets the studio's brief to `after`, and back to `before` on undo.
#pragma once

#include "commands/history/command.h"
#include "commands/showcase/app_icon_studio_edits.h"

#include <string>

namespace vd {

class SetAppIconBriefCommand : public Command {
  public:
    SetAppIconBriefCommand(AppIconBriefPtr before, AppIconBriefPtr after, std::string label)
        : _before(std::move(before)), _after(std::move(after)), _label(std::move(label)) {}

    void execute(const CommandContext& context) override;
    void undo(const CommandContext& context) override;
    std::string label() const override { return _label; }
    std::string analyticsName() const override { return "SetAppIconBriefCommand"; }
    // The brief is text and a few choices: its size is small next to the budget, so a fixed
    // allowance per brief is counted.
    int64_t retainedBytes() const override {
        return static_cast<int64_t>(sizeof(*this) + _label.capacity()) + 2 * kBriefAllowance;
    }

  private:
    static constexpr int64_t kBriefAllowance = 4096;

    AppIconBriefPtr _before;
    AppIconBriefPtr _after;
    std::string _label;
};

}  // namespace vd
