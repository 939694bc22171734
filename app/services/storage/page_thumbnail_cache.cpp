/*
 * Pairs a hash map of pictures with a list of ids ordered by use; each map entry keeps an iterator
 * to its list node, so refreshing or removing a page needs no scan of the list. The map, the list
 * and the byte total must change together, which is why put and releasePages remove through drop.
 */
#include "services/storage/page_thumbnail_cache.h"

namespace vd {

PageThumbnailCache& PageThumbnailCache::instance() {
    static PageThumbnailCache cache;
    return cache;
}

bool PageThumbnailCache::drop(const std::string& pageId) {
    // The id may refer to the very list node erased below, as when put evicts the front, so it is
    // looked up first and not touched afterwards.
    auto found = _entries.find(pageId);
    if (found == _entries.end()) return false;
    _bytes -= found->second.bytes;
    _order.erase(found->second.order);
    _entries.erase(found);
    return true;
}

void PageThumbnailCache::put(const std::string& pageId, QImage picture) {
    bool removed = drop(pageId);
    const std::int64_t bytes = picture.sizeInBytes();
    // An oversized picture still costs the page its old one, which drop has already taken out.
    if (bytes <= budgetBytes) {
        while (_bytes + bytes > budgetBytes && !_order.empty()) removed = drop(_order.front()) || removed;
        _order.push_back(pageId);
        _entries[pageId] = Entry{std::move(picture), bytes, std::prev(_order.end())};
        _bytes += bytes;
    }
    if (removed) notifyListeners();
}

std::optional<QImage> PageThumbnailCache::find(const std::string& pageId) {
    auto found = _entries.find(pageId);
    if (found == _entries.end()) return std::nullopt;
    _order.splice(_order.end(), _order, found->second.order);
    return found->second.picture;
}

void PageThumbnailCache::clear() {
    _entries.clear();
    _order.clear();
    _bytes = 0;
    notifyListeners();
}

void PageThumbnailCache::releasePages(const std::vector<std::string>& pageIds) {
    bool removed = false;
    for (const std::string& id : pageIds) removed = drop(id) || removed;
    if (removed) notifyListeners();
}

}  // namespace vd
