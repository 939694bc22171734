/*
 * Supplies the default session identifier: none, until the provider is overridden.
 */
#include "state/studio/active_document_session.h"

namespace vd {

const Provider<std::optional<std::string>> activeDocumentSessionIdProvider([](Ref&) {
    return std::optional<std::string>();
});

}  // namespace vd
