// The magic layer review of the active page; none outside a review.
#pragma once

#include "framework/providers/providers.h"

#include <optional>
#include <string>
#include <vector>

namespace vd {

struct MagicLayerReview {
    std::vector<std::string> layerIds;
    bool operator==(const MagicLayerReview& other) const = default;
};

class MagicLayerReviewNotifier : public Notifier<std::optional<MagicLayerReview>> {
  public:
    std::optional<MagicLayerReview> build(Ref&) override { return std::nullopt; }
    // A page never brings a review with it: entering one ends any review.
    void restore() { setState(std::nullopt); }
};

extern const NotifierProvider<MagicLayerReviewNotifier> magicLayerReviewProvider;

}  // namespace vd
