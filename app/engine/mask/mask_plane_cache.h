// Mask planes at the size they are drawn, made once per source and size and shared by every
// layer that draws them there: an encoded mask's PNG decoded straight to that size, or a held
// plane shrunk, on a worker. Each layer holds the one plane it asked for last until it asks for
// another or is released; a plane that no layer holds goes, and a decode still running for it is
// cancelled. A failure stays with its plane, so a PNG that does not decode is not read again
// while it is held. UI thread.
#pragma once

#include "framework/async/task.h"
#include "layers/mask/layer_mask.h"

#include <QByteArray>
#include <QSize>

#include <atomic>
#include <cstddef>
#include <functional>
#include <map>
#include <memory>
#include <string>

namespace vd {

// What a plane is made from: the PNG of an encoded mask, or a plane of the stored size.
struct MaskPlaneSource {
    QByteArray bytes;
    bool encoded = false;
    QSize stored;
};

class MaskPlaneCache {
  public:
    using CancelFlag = std::shared_ptr<const std::atomic<bool>>;
    // Makes the plane of `size` bytes wide and high; `cancelled` turns true once no one waits.
    using Maker = std::function<Task<QByteArray>(MaskPlaneSource source, QSize size, CancelFlag cancelled)>;

    explicit MaskPlaneCache(Maker maker = {});

    // The mask's plane at `size` (within its stored size): a held plane of that size as it is,
    // else the shared one, made when no layer holds it. Throws what making it threw.
    Task<QByteArray> planeFor(std::string layerId, LayerMask mask, QSize size);
    void releaseLayer(const std::string& layerId);
    void clear();

    std::size_t planeCount() const { return _entries.size(); }

  private:
    struct Entry;
    class EntryAwaiter;

    static Task<void> make(Maker maker, MaskPlaneSource source, QSize size, std::shared_ptr<Entry> entry);
    std::shared_ptr<Entry> entryFor(const MaskPlaneSource& source, QSize size);
    void hold(const std::string& layerId, const std::string& key);

    Maker _maker;
    // By the source's buffer and the size: layers read from one entry share its buffer.
    std::map<std::string, std::shared_ptr<Entry>> _entries;
    std::map<std::string, std::string> _heldBy;
};

}  // namespace vd
