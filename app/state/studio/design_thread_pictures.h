// Pictures the design thread holds for each open document.
#pragma once

#include "state/studio/document_map_notifier.h"

#include <string>
#include <vector>

namespace vd {

struct HeldPicture {
    std::string id;
    std::string bytes;
    bool operator==(const HeldPicture& other) const = default;
};

class DesignThreadPicturesNotifier : public DocumentMapNotifier<std::vector<HeldPicture>> {};

extern const NotifierProvider<DesignThreadPicturesNotifier> designThreadPicturesProvider;

}  // namespace vd
