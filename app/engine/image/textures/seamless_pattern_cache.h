// Material textures made into seamless tiles for repeating patterns, on a worker; the twelve
// last looked up are kept. Library textures are drawn as they are, never made seamless.
// UI thread.
#pragma once

#include "framework/async/task.h"
#include "framework/notify/change_notifier.h"

#include <QImage>

#include <cstdint>
#include <functional>
#include <list>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

namespace vd {

class MaterialTextureCache;

class SeamlessPatternCache : public ChangeNotifier {
  public:
    using Texture = std::shared_ptr<const QImage>;
    // Straight RGBA bytes of a width x height picture in, the seamless tile's bytes of the same
    // size out; runs on a worker.
    using TileMaker = std::function<std::vector<std::uint8_t>(std::vector<std::uint8_t> rgba, int width, int height)>;
    static constexpr size_t kCapacity = 12;

    static SeamlessPatternCache& instance();
    explicit SeamlessPatternCache(MaterialTextureCache& textures);

    // The patterns' owner installs the tile maker; until then a tile is the texture itself.
    static void setTileMaker(TileMaker maker);

    // At once: the ready tile (now the most recently used), or null after starting its build.
    Texture lookup(const std::string& key);
    // The tile, built when needed; null when the texture's pixels cannot be read. Throws as the
    // texture's load does.
    Task<Texture> ensure(std::string key);
    bool isReady(const std::string& key) const;
    // Drops the ready tiles of the keys.
    void forget(const std::vector<std::string>& keys);

  private:
    Task<Texture> make(std::string key);
    void remember(const std::string& key, Texture tile);

    MaterialTextureCache& _textures;
    // Oldest first.
    std::list<std::pair<std::string, Texture>> _ready;
    std::set<std::string> _pending;
};

}  // namespace vd
