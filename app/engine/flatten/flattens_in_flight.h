// The flattens running now. A flatten of a document closed meanwhile still paints it, and so fills
// the caches its layers were released from; what waits for the flattens running at the close can
// release them again. UI thread only.
#pragma once

#include <functional>
#include <memory>

namespace vd {

class OneShotGate;

// Held by a flatten from its start to its end.
class FlattenInFlight {
  public:
    FlattenInFlight();
    ~FlattenInFlight();
    FlattenInFlight(const FlattenInFlight&) = delete;
    FlattenInFlight& operator=(const FlattenInFlight&) = delete;

  private:
    std::shared_ptr<OneShotGate> _ended;
};

// Calls then once every flatten running now has ended: at once when none is.
void whenFlattensRunningNowEnd(std::function<void()> then);

}  // namespace vd
