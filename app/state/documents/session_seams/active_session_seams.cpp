/*
 * Gives the three identifier providers a default answer of none, so their readers must cope with
 * an absent session, page or studio document.
 */
#include "state/documents/session_seams/active_session_seams.h"

namespace vd {

const Provider<std::optional<std::string>> activeDocumentSessionIdProvider([](Ref&) -> std::optional<std::string> {
    return std::nullopt;
});
const Provider<std::optional<std::string>> activePageIdProvider([](Ref&) -> std::optional<std::string> {
    return std::nullopt;
});
const Provider<std::optional<std::string>> appIconStudioActiveDocumentProvider([](Ref&) -> std::optional<std::string> {
    return std::nullopt;
});

}  // namespace vd
