// Which files the media slots of a project may carry: the one rule for every slot (the screens,
// the decoy icons, the backdrop, icon and wallpaper pictures), applied where a project is opened
// and where one is saved.
//
// A slot may carry a file the user chose (in a panel, by a drop, or through an agent's tool call:
// minted in the bookmark store) or one that belongs to a project or to the application (inside
// the media folder of opened projects, the application data folder or the built-in assets). A
// path that merely arrived inside a file names something else, perhaps a secret of whoever opens
// it, and is never read: opening drops it, saving leaves it out.
#pragma once

#include "framework/io/outside_file.h"
#include "framework/values/json.h"

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace vd {

class VireldeckMediaRule {
  public:
    // The largest medium a project can carry: what a reader takes for one entry.
    static constexpr std::int64_t kMaxMediaBytes = 536870912;

    explicit VireldeckMediaRule(std::vector<std::filesystem::path> ownFolders);
    // mediaDirectory (inside the application data folder unless tests put it elsewhere), the
    // application data folder and the built-in assets.
    static VireldeckMediaRule standard(const std::filesystem::path& mediaDirectory = {});

    // Why a slot naming path may not be carried, or none. Judged with links resolved.
    std::optional<std::string> refusal(const std::string& path) const;
    // The slot's file opened for reading (never blocking, within kMaxMediaBytes), or why not.
    OutsideFileOpen open(const std::string& path) const;

    // A copy of the AppIcon section with every slot the rule refuses emptied, which the settings
    // read as unset; a reference to a medium the file lacked ("media:" and a token) names no file
    // and stays. The refused paths are appended to dropped, each once.
    Json withoutRefused(const Json& appIconSection, std::vector<std::string>& dropped) const;

    // Records every file a Showcase timeline's media settings name as chosen in this run: for
    // a timeline an agent's tool call set.
    static void choose(const Json& showcaseTimeline);

  private:
    std::vector<std::filesystem::path> _ownFolders;
};

}  // namespace vd
