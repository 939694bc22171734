// The process's decoded backdrop pictures by file path: the AppIcon backdrop and the Showcase's
// wallpaper pictures. A path is decoded once, in the background; a path that failed is not tried
// again until the cache is cleared. Listeners hear of every picture stored and every failure.
//
// Threads: UI thread; only the file read and the decode run on a worker.
#pragma once

#include "framework/async/task.h"
#include "framework/notify/change_notifier.h"
#include "services/studio_paint/resolved_appicon_backdrop.h"

#include <QFuture>
#include <QImage>

#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>

namespace vd {

class AppIconBackdropImageCache : public AppIconBackdropImageSource, public ChangeNotifier {
  public:
    static const std::shared_ptr<AppIconBackdropImageCache>& shared();

    std::optional<QImage> picture(const std::string& path) const override;
    bool hasFailed(const std::string& path) const override;
    void requestLoad(const std::string& path) override;
    Task<void> load(std::string path) override;

    // Forgets every picture and failure; a decode in flight still stores its picture.
    void clear();

  private:
    void store(const std::string& path, const QImage& image);

    std::map<std::string, QImage> _images;
    std::set<std::string> _failed;
    std::map<std::string, QFuture<void>> _loading;
};

}  // namespace vd
