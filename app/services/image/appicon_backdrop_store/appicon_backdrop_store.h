// Downloaded stock photos kept as files in "appicon_backdrops" under the application data folder,
// for the AppIcon backdrop and the Showcase wallpaper. A photo is stored once, under
// "<provider>-<id>.jpg"; a stored file of at least one byte is reused without any network request.
//
// The provider and id come from a remote listing: both are reduced to [A-Za-z0-9_-] before they
// name a file, so the file always lies inside the folder; photos are fetched over https only and
// land under their name only once written whole.
#pragma once

#include "framework/async/task.h"
#include "framework/io/atomic_file_write.h"
#include "services/image/appicon_backdrop_store/backdrop_stock_client.h"

#include <filesystem>
#include <string>
#include <string_view>

namespace vd {

class AppIconBackdropStore {
  public:
    static constexpr std::string_view kFolderName = "appicon_backdrops";
    static constexpr size_t kMaxNamePart = 64;

    // "appicon_backdrops" in the application data folder (not created here).
    static std::filesystem::path folder();

    // "<provider>-<id>.jpg" with every character of either outside [A-Za-z0-9_-] made "_", each
    // cut to kMaxNamePart characters; an empty part becomes "_".
    static std::string fileNameFor(std::string_view provider, std::string_view id);

    // The photo's file in the backdrop folder, downloaded first when missing or empty. Throws the
    // client's error, std::invalid_argument for an address that is not https, or the write's
    // error; nothing is left under the file's name then.
    static Task<std::string> download(BackdropStockClient& client, BackdropPhoto photo);
    static Task<std::string> download(BackdropStockClient& client, BackdropPhoto photo, std::filesystem::path folder,
                                      AtomicWriteOptions write = {});
};

}  // namespace vd
