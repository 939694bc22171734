// Where the library gets .hdr files: the online HDRI library client implements this; tests use
// a local fake.
#pragma once

#include "framework/async/task.h"
#include "services/polyhaven/model/polyhaven_resolution.h"

#include <QByteArray>

#include <optional>
#include <string>

namespace vd {

struct HdriFileRef {
    std::string url;
    // The resolution the file has: the one asked for or, when it is missing, another.
    PolyHavenResolution resolution = PolyHavenResolution::r2k;
};

class HdriSource {
  public:
    virtual ~HdriSource() = default;
    // The .hdr file of the asset at the resolution or the nearest published one; none when the
    // asset publishes no .hdr at all.
    virtual Task<std::optional<HdriFileRef>> hdriFile(std::string assetId, PolyHavenResolution resolution) = 0;
    // The whole body; throws PolyHavenException with the client's message on failure.
    virtual Task<QByteArray> download(std::string url) = 0;
};

}  // namespace vd
