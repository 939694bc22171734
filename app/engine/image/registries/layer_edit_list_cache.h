// The shared form of the live-edit registries that keep a list of pending edits per layer: a
// layer's list is dropped with a notice only when it held edits, and emptying the whole map
// notifies only when there was something to forget. UI thread only.
#pragma once

#include "framework/notify/change_notifier.h"

#include <map>
#include <string>
#include <vector>

namespace vd {

template <class Edit>
class LayerEditListCache : public ChangeNotifier {
  public:
    using Edits = std::map<std::string, std::vector<Edit>>;

    // What painting draws over each layer.
    const Edits& edits() const { return _edits; }
    void add(const std::string& layerId, Edit edit) {
        _edits[layerId].push_back(std::move(edit));
        notifyListeners();
    }
    void clearLayer(const std::string& layerId) {
        const auto found = _edits.find(layerId);
        if (found == _edits.end()) return;
        const bool held = !found->second.empty();
        _edits.erase(found);
        if (held) notifyListeners();
    }
    void clear() {
        if (_edits.empty()) return;
        _edits.clear();
        notifyListeners();
    }

  private:
    Edits _edits;
};

}  // namespace vd
