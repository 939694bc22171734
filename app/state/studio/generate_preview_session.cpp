/*
 * Defines the provider of the counter that rises by one on each cancel or reset.
 */
#include "state/studio/generate_preview_session.h"

namespace vd {

const NotifierProvider<GeneratePreviewSessionNotifier> generatePreviewSessionProvider;

}  // namespace vd
