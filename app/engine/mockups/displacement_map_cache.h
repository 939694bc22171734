// The decoded displacement map of each displaced layer, by layer id, from the very byte buffer of
// its spec. Two requests for one layer and buffer share one decode; a decode that lands after
// `remove`, `clear` or a newer request for the layer is dropped; a buffer that did not decode is
// not tried again (until `clear`). UI thread.
#pragma once

#include "framework/async/task.h"
#include "framework/notify/change_notifier.h"
#include "layers/smart_object/displacement_spec.h"
#include "engine/image/decode/srgb_decode.h"

#include <QByteArray>

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

template <typename T>
class QPromise;

namespace vd {

class DisplacementMapCache : public ChangeNotifier {
  public:
    using Decoder = std::function<Task<ImagePtr>(QByteArray bytes)>;

    static DisplacementMapCache& instance();
    // decoder: a capped decodeImageSrgb unless given (tests give their own).
    explicit DisplacementMapCache(Decoder decoder = {});
    ~DisplacementMapCache();

    // The map decoded from this displacement's own map bytes for the layer, or null; never starts work.
    ImagePtr peek(const std::string& layerId, const DisplacementSpec& spec) const;
    // The map, decoding it unless held; null when it does not decode or was overtaken.
    Task<ImagePtr> ensure(std::string layerId, DisplacementSpec spec);
    void remove(const std::string& layerId);
    void clear();

  private:
    using Bytes = std::shared_ptr<const QByteArray>;
    struct Flight;

    Task<void> decode(std::string layerId, Bytes bytes, std::shared_ptr<Flight> flight, uint64_t generation, uint64_t epoch);
    bool failed(const Bytes& bytes) const;

    Decoder _decoder;
    std::map<std::string, std::pair<Bytes, ImagePtr>> _entries;
    std::map<std::pair<std::string, Bytes>, std::shared_ptr<Flight>> _inFlight;
    std::vector<std::weak_ptr<const QByteArray>> _failed;
    std::map<std::string, uint64_t> _generations;
    uint64_t _epoch = 0;
};

}  // namespace vd
