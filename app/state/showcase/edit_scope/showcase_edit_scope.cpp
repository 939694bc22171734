#include "state/showcase/edit_scope/showcase_edit_scope.h"

namespace vd {

ShowcaseEditScope::ShowcaseEditScope(HistoryManager& history, CommandContext context, QObject* owner)
    : QObject(owner), _history(&history), _context(context) {
    setObjectName(QStringLiteral("showcase-edit-scope"));
}

ShowcaseEditScope* ShowcaseEditScope::maybeOf(const QObject* object) {
    for (const QObject* at = object; at; at = at->parent()) {
        // The last one placed on a widget wins: a panel may re-wrap its body.
        const auto scopes = at->findChildren<ShowcaseEditScope*>(QString(), Qt::FindDirectChildrenOnly);
        if (!scopes.isEmpty()) return scopes.last();
    }
    return nullptr;
}

}  // namespace vd
