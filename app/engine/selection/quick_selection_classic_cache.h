// What the classic quick-selection tool prepared from a source picture, keyed by the picture's
// pixel buffer itself (identity, not content), and the buffers whose preparation is under way.
// UI thread.
#pragma once

#include <QImage>

#include <map>
#include <set>

namespace vd {

struct QuickSelectionClassicEntry {
    QImage edges;  // Format_Alpha8 edge strength of the source
};

class QuickSelectionClassicCache {
  public:
    using Buffer = const void*;

    static QuickSelectionClassicCache& instance();

    void put(Buffer buffer, QuickSelectionClassicEntry entry);
    const QuickSelectionClassicEntry* get(Buffer buffer) const;
    void markPending(Buffer buffer) { _pending.insert(buffer); }
    bool isPending(Buffer buffer) const { return _pending.count(buffer) != 0; }
    // Drops the finished entry; a preparation under way stays.
    void remove(Buffer buffer) { _entries.erase(buffer); }
    void clear();

  private:
    std::map<Buffer, QuickSelectionClassicEntry> _entries;
    std::set<Buffer> _pending;
};

}  // namespace vd
