/*
 * Defines the single provider through which the design conversations are shared.
 */
#include "state/studio/design_chat_provider.h"

namespace vd {

const NotifierProvider<DesignChatNotifier> designChatProvider;

}  // namespace vd
