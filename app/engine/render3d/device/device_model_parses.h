// One parse of each device model among the layers and calls that name it: a project's layers, the
// paint, the export's warm-up and a reopened document often hold the same bytes in buffers of
// their own. A model is known by its digest; its scene is shared while anyone holds it, and a
// refusal is remembered (the few dozen latest) until the cache is cleared, so a bad model is
// refused once. Thread-safe: parses run on the scene cache's queue.
#pragma once

#include "engine/render3d/scene3d.h"
#include "framework/threads/mutex.h"
#include "layers/device/model_digest.h"

#include <deque>
#include <map>
#include <memory>
#include <string>

namespace vd {

struct Device3DParse {
    ScenePtr scene;
    // Why the model was refused, when it was.
    std::string error;
    // This call parsed it rather than finding an earlier parse.
    bool first = false;
};

class Device3DModelParses {
  public:
    // The scene of the bytes, parsed unless an earlier parse of the same model is at hand. Blocks.
    Device3DParse parse(const SharedBytes& bytes);
    void clear();

  private:
    Mutex _mutex;
    std::map<std::string, std::weak_ptr<const Scene3D>> _scenes GUARDED_BY(_mutex);
    std::map<std::string, std::string> _refusals GUARDED_BY(_mutex);
    std::deque<std::string> _refusalOrder GUARDED_BY(_mutex);
};

}  // namespace vd
