/*
 * Defines the provider of the edit session, whose state starts as none.
 */
#include "state/studio/generator_edit_session.h"

namespace vd {

const NotifierProvider<GeneratorEditSessionNotifier> generatorEditSessionProvider;

}  // namespace vd
