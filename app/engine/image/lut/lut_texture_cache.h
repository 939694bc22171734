// Decoded LUT pictures by LUT id, built-in or the user's, for grading to sample. Painting reads
// ready() at once and, on a miss, asks for the load and draws without the LUT until notified.
// Kept for the process: the pictures are few and shared by every document. UI thread.
#pragma once

#include "framework/async/task.h"
#include "framework/notify/change_notifier.h"
#include "engine/image/decode/srgb_decode.h"

#include <QString>

#include <functional>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <string_view>

namespace vd {

class UserLutLibrary;

class LutTextureCache : public ChangeNotifier {
  public:
    // The asset of a built-in LUT id (legacy ids mapped to current ones); none for other ids.
    using BuiltInLuts = std::function<std::optional<QString>(std::string_view lutId)>;

    static LutTextureCache& instance();

    // The grading owner installs the built-in LUTs; until then only user LUTs load.
    void setBuiltInLuts(BuiltInLuts builtIn);
    void setUserLuts(std::shared_ptr<const UserLutLibrary> library);

    ImagePtr ready(const std::string& lutId) const;
    // Starts the load unless the id is ready or loading.
    void requestLoad(const std::string& lutId);
    // The picture, loading it first when needed; null when the LUT cannot be found or decoded
    // (nothing is kept then, so a later request tries again).
    Task<ImagePtr> ensure(std::string lutId);

  private:
    Task<ImagePtr> load(std::string lutId);
    std::optional<QByteArray> bytesOf(const std::string& lutId) const;

    BuiltInLuts _builtIn;
    std::shared_ptr<const UserLutLibrary> _userLuts;
    std::map<std::string, ImagePtr> _ready;
    std::set<std::string> _loading;
};

}  // namespace vd
