/*
 * Defines the one provider through which the pictures of each document are reached.
 */
#include "state/studio/design_thread_pictures.h"

namespace vd {

const NotifierProvider<DesignThreadPicturesNotifier> designThreadPicturesProvider;

}  // namespace vd
