// The brand record of every open document.
#pragma once

#include "services/studio/brand_record.h"
#include "state/studio/document_map_notifier.h"

namespace vd {

class BrandRecordNotifier : public DocumentMapNotifier<BrandRecordState> {
  public:
    const BrandRecordState& of(const std::string& id) const { return entryOr(id, BrandRecordState::empty()); }
};

extern const NotifierProvider<BrandRecordNotifier> brandRecordProvider;

}  // namespace vd
