/*
 * Defines the shared provider that holds the edit prompt's target.
 */
#include "state/studio/ai_edit_prompt_provider.h"

namespace vd {

const NotifierProvider<AiEditPromptNotifier> aiEditPromptProvider;

}  // namespace vd
