// The process's caches of spatial groups, keyed by the group's id: shadow pictures and camera
// pose previews. Painting reads neither; the document resource disposer removes a group's entries
// when the group goes and clears both when the documents close. UI thread.
#pragma once

#include "framework/notify/change_notifier.h"
#include "layers/group/spatial_scene.h"
#include "engine/image/decode/srgb_decode.h"

#include <map>
#include <string>

namespace vd {

class SpatialShadowCache : public ChangeNotifier {
  public:
    static SpatialShadowCache& instance();

    // The group's shadow pictures by key.
    const std::map<std::string, ImagePtr>* shadowsOf(const std::string& groupId) const;
    void put(const std::string& groupId, const std::string& key, ImagePtr image);
    // Drops the group's pictures; notifies when it had any.
    void remove(const std::string& groupId);
    // Drops every picture; notifies unless it was empty.
    void clear();

  private:
    std::map<std::string, std::map<std::string, ImagePtr>> _shadows;
};

class SpatialPosePreviewCache : public ChangeNotifier {
  public:
    static SpatialPosePreviewCache& instance();

    const SpatialCamera* poseOf(const std::string& groupId) const;
    void put(const std::string& groupId, const SpatialCamera& pose);
    // Notifies when the group had a pose.
    void remove(const std::string& groupId);
    // Notifies unless it was empty.
    void clear();

  private:
    std::map<std::string, SpatialCamera> _poses;
};

}  // namespace vd
