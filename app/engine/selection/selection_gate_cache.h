// The selection tools' gate per layer id: the coverage a selection is limited to. UI thread.
#pragma once

#include <QImage>

#include <map>
#include <optional>
#include <string>

namespace vd {

struct SelectionGateEntry {
    QImage gate;  // Format_Alpha8, the layer's coverage
};

class SelectionGateCache {
  public:
    static SelectionGateCache& instance();

    void put(const std::string& layerId, SelectionGateEntry entry) { _entries[layerId] = std::move(entry); }
    const SelectionGateEntry* get(const std::string& layerId) const;
    void remove(const std::string& layerId) { _entries.erase(layerId); }
    void clear() { _entries.clear(); }

  private:
    std::map<std::string, SelectionGateEntry> _entries;
};

}  // namespace vd
