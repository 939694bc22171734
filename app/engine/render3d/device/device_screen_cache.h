// The decoded screen picture of each device layer with the device's cutout painted black, as
// texture pixels. Decodes are capped (the picture comes from the user) and land on the UI thread;
// one landing after `remove` or `clear` is dropped.
#pragma once

#include "core/constants/screen_cutout.h"
#include "framework/async/task.h"
#include "framework/notify/change_notifier.h"
#include "layers/device/model_digest.h"
#include "engine/render3d/scene3d.h"

#include <map>
#include <string>

namespace vd {

class Device3DScreenCache : public ChangeNotifier {
  public:
    static Device3DScreenCache& instance();

    // Keeps the layer's texture in step with its bytes and cutout; none drops it.
    void ensure(const std::string& layerId, const SharedBytes& bytes, ScreenCutout cutout);
    // Decodes unless current; answers the texture (null when the picture does not decode).
    Task<TexturePtr> decode(std::string layerId, SharedBytes bytes, ScreenCutout cutout);
    // The layer's texture, which may be that of older bytes while new ones decode.
    TexturePtr texture(const std::string& layerId) const;
    bool isCurrent(const std::string& layerId, const SharedBytes& bytes, ScreenCutout cutout) const;

    void remove(const std::string& layerId);
    void clear();

  private:
    struct Entry {
        TexturePtr texture;
        SharedBytes source;
        ScreenCutout cutout = ScreenCutout::none;
        SharedBytes decoding;
        SharedBytes failedBytes;
        uint64_t generation = 0;
    };
    std::map<std::string, Entry> _entries;
    uint64_t _generations = 0;
};

}  // namespace vd
