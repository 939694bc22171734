/*
 * Defines the shared provider that holds the edit session's state.
 */
#include "state/studio/ai_edit_session.h"

namespace vd {

const NotifierProvider<AiEditSessionNotifier> aiEditSessionProvider;

}  // namespace vd
