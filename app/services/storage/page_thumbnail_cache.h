// The process-wide cache of small page pictures, keyed by page id, within a 32 MiB budget.
// Document sessions release a closed document's pages and clear it when no document is
// left; listeners hear whenever entries go. UI thread only.
#pragma once

#include "framework/notify/change_notifier.h"

#include <QImage>

#include <cstdint>
#include <list>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

namespace vd {

class PageThumbnailCache : public ChangeNotifier {
  public:
    static constexpr std::int64_t budgetBytes = 32 * 1024 * 1024;

    static PageThumbnailCache& instance();

    // Stores (or replaces) a page's picture; the least recently used pages make room when
    // the budget is passed. A picture larger than the whole budget is not kept.
    void put(const std::string& pageId, QImage picture);
    // The page's picture (now the most recently used), or none.
    std::optional<QImage> find(const std::string& pageId);

    void clear();
    void releasePages(const std::vector<std::string>& pageIds);

    std::int64_t bytesHeld() const { return _bytes; }
    size_t size() const { return _entries.size(); }

  private:
    PageThumbnailCache() = default;

    struct Entry {
        QImage picture;
        std::int64_t bytes = 0;
        std::list<std::string>::iterator order;
    };
    // Removes without notifying; true when there was an entry.
    bool drop(const std::string& pageId);

    std::unordered_map<std::string, Entry> _entries;
    // Least recently used first.
    std::list<std::string> _order;
    std::int64_t _bytes = 0;
};

}  // namespace vd
