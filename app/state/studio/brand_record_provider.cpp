/*
 * Defines the single provider through which the brand records are shared.
 */
#include "state/studio/brand_record_provider.h"

namespace vd {

const NotifierProvider<BrandRecordNotifier> brandRecordProvider;

}  // namespace vd
