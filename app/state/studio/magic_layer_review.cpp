/*
 * Defines the provider of the review, which starts as none and is cleared by restore().
 */
#include "state/studio/magic_layer_review.h"

namespace vd {

const NotifierProvider<MagicLayerReviewNotifier> magicLayerReviewProvider;

}  // namespace vd
