// The watermark logos of the open documents by asset id: their encoded bytes (saved into the
// project) and their decoded images (painted by exports). A decode that finishes after the
// bytes of its id were replaced, or after another decode stored an image, is dropped, so an
// image once handed out stays valid until the id's bytes change or the cache is cleared.
//
// Threads: UI thread; decoding runs on a queue of its own.
#pragma once

#include "framework/async/serial_queue.h"
#include "framework/async/task.h"
#include "framework/notify/change_notifier.h"

#include <QByteArray>
#include <QImage>

#include <cstdint>
#include <map>
#include <optional>
#include <set>
#include <string>

namespace vd {

class WatermarkLogoCache : public ChangeNotifier {
  public:
    static WatermarkLogoCache& instance();

    // Replaces the id's bytes, drops its image and starts decoding the new bytes.
    void putBytes(const std::string& id, QByteArray bytes);
    // The id's image, decoding its bytes first when needed; none without bytes or when they do
    // not decode.
    Task<std::optional<QImage>> ensure(std::string id);
    // Forgets everything, without notifying.
    void clear();
    // Forgets every id but those in kept (the logos the open documents name), without notifying.
    void keepOnly(const std::set<std::string>& kept);
    std::optional<QByteArray> storedBytes(const std::string& id) const;
    // The id's image when one is stored (no decoding).
    std::optional<QImage> image(const std::string& id) const;

  private:
    struct Entry {
        QByteArray bytes;
        uint64_t generation = 0;
        std::optional<QImage> image;
    };

    Task<std::optional<QImage>> decode(QByteArray bytes);
    void decodeInBackground(const std::string& id, QByteArray bytes, uint64_t generation);
    // Stores image when the id still holds the bytes of generation and no image yet.
    bool adopt(const std::string& id, uint64_t generation, const QImage& image);

    std::map<std::string, Entry> _entries;
    std::set<std::string> _decoding;
    uint64_t _nextGeneration = 1;
    SerialQueue _queue;
};

}  // namespace vd
