// A holder of one entry per document session. Every change publishes a new map; the map in
// place is never changed.
#pragma once

#include "framework/providers/providers.h"

#include <map>
#include <string>

namespace vd {

template <typename V>
using DocumentMap = std::map<std::string, V>;

template <typename V>
class DocumentMapNotifier : public Notifier<DocumentMap<V>> {
  public:
    DocumentMap<V> build(Ref&) override { return {}; }

    // The document's entry, or `fallback`.
    const V& entryOr(const std::string& id, const V& fallback) const {
        auto found = this->state().find(id);
        return found == this->state().end() ? fallback : found->second;
    }

    // Forgets the document's entry; publishes nothing when it has none.
    void drop(const std::string& id) {
        if (!this->state().contains(id)) return;
        DocumentMap<V> next = this->state();
        next.erase(id);
        this->setState(std::move(next));
    }

    // Forgets every entry; publishes nothing when there is none.
    void clearAll() {
        if (!this->state().empty()) this->setState({});
    }

  protected:
    void put(const std::string& id, V value) {
        DocumentMap<V> next = this->state();
        next.insert_or_assign(id, std::move(value));
        this->setState(std::move(next));
    }
};

}  // namespace vd
