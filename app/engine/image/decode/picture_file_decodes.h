// Picture files named by outside input (an agent, a preset, a project's settings) decoded for the
// box they are drawn over: a device screen, a backdrop, an icon's tile. Each decodes on a worker
// at the size drawn there and comes cropped about its centre to the box's aspect, so a picture
// far larger than its box never costs its full size for long. Everyone who asks for one file over
// one box while the picture decodes, or while anyone still holds it, shares a single decode. A
// file is known by its device, inode, size and modification time: links to one file share, and a
// file written again decodes again. A file that did not decode is not tried again until it changes.
//
// Threads: UI thread; callers resume there.
#pragma once

#include "engine/image/decode/srgb_decode.h"
#include "framework/async/task.h"
#include "framework/io/file_identity.h"

#include <QSize>

#include <cstdint>
#include <deque>
#include <map>
#include <memory>
#include <string>
#include <tuple>

namespace vd {

// The largest rectangle of the box's aspect centred in a picture of `size`; the whole picture for
// an empty box.
QRect pictureCoverCrop(QSize size, QSize box);
// Pixels per stored pixel of a picture of `stored` (upright) pixels drawn to cover `box`: the
// larger of the two sides' ratios; 1 when either is empty.
double pictureCoverScale(QSize stored, QSize box);

class PictureFileDecodes {
  public:
    // The process's decodes; tests make their own.
    static PictureFileDecodes& instance();
    PictureFileDecodes() = default;
    PictureFileDecodes(const PictureFileDecodes&) = delete;
    PictureFileDecodes& operator=(const PictureFileDecodes&) = delete;

    // The picture of the file at path over `box`: its cover crop (pictureCoverCrop), decoded at
    // pictureDecodeSize for pictureCoverScale, so never larger than stored. Null when the path
    // names no regular file or the picture does not decode (logged once per file).
    Task<ImagePtr> cover(std::string path, QSize box);

    // Decodes running or pictures still held, for tests.
    std::size_t sharedCount() const;

  private:
    // The file's identity, the box's width and height.
    using Key = std::tuple<FileIdentity, int, int>;
    struct Shared;

    void forgetUnheld();
    void rememberFailure(const Key& key);

    std::map<Key, std::shared_ptr<Shared>> _decodes;
    // Failed decodes are kept, the oldest dropped past a few dozen.
    std::deque<Key> _failures;
};

}  // namespace vd
