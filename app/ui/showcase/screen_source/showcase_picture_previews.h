// The previews the screen source card's wells and recent thumbnails show, decoded on a worker and
// kept for the last few files. The inspector builds its cards again on every move of the playhead
// while playing, and each build decoding its pictures again queued decodes faster than they ended.
// Asks for one file at one width while it decodes share the decode. A file is known by its device,
// inode, size and modification time, so one written again decodes again.
//
// Threads: UI thread; callers resume there.
#pragma once

#include "framework/async/task.h"
#include "framework/io/file_identity.h"

#include <QImage>

#include <cstdint>
#include <deque>
#include <map>
#include <memory>
#include <string>
#include <utility>

namespace vd {

class ShowcasePicturePreviews {
  public:
    // The process's previews; tests make their own.
    static ShowcasePicturePreviews& instance();
    ShowcasePicturePreviews() = default;
    ShowcasePicturePreviews(const ShowcasePicturePreviews&) = delete;
    ShowcasePicturePreviews& operator=(const ShowcasePicturePreviews&) = delete;

    // showcaseReadPictureAtWidth(path, width), read once while kept; a null image for what is
    // no picture within the caps.
    Task<QImage> at(std::string path, int width);

    // The most previews kept, and the most bytes their pixels take.
    static constexpr std::size_t kMostKept = 32;
    static constexpr std::int64_t kMostBytes = std::int64_t{64} << 20;

  private:
    using Key = std::pair<FileIdentity, int>;
    struct Kept;

    void keep(const Key& key, const std::shared_ptr<Kept>& kept);
    void forgetOldest();

    std::map<Key, std::shared_ptr<Kept>> _kept;
    std::deque<Key> _order;  // oldest first
    std::int64_t _bytes = 0;
};

}  // namespace vd
