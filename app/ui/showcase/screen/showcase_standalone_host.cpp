/*
 * Keeps at most one live session tree under the host's layout and swaps it when the session to
 * show changes. Both provider watches lead to rebuild(), which works out the session from the
 * workspace and the list of open documents, starts seeding, and then replaces the holder that
 * carries the edit scope and the screen.
 */
#include "ui/showcase/screen/showcase_standalone_host.h"

#include "framework/providers/provider_container.h"
#include "framework/widgets_binding/widget_binding.h"
#include "state/showcase/edit_scope/showcase_edit_scope.h"
#include "state/showcase/edit_scope/showcase_starter_seeding.h"
#include "state/showcase/histories/showcase_histories.h"
#include "state/showcase/histories/showcase_history_seams.h"
#include "state/showcase/workspace/showcase_workspace_notifier.h"
#include "ui/showcase/screen/showcase_screen.h"

#include <QVBoxLayout>

#include <algorithm>

namespace vd {

ShowcaseStandaloneHost::ShowcaseStandaloneHost(ProviderContainer& providers, CommandContext context,
                                               std::function<QWidget*()> makeTitle, QWidget* parent)
    : QWidget(parent), _providers(providers), _context(context), _makeTitle(std::move(makeTitle)) {
    setObjectName(QStringLiteral("showcase-host"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    watchProvider(
        *this, providers,
        select(showcaseWorkspaceProvider,
               [](const ShowcaseWorkspaceState& s) { return s.open ? s.sessionId : std::optional<std::string>(); }),
        [this](const std::optional<std::string>&) { rebuild(); });
    // A workspace can still name a session that has left this list; rebuild() then counts it as
    // none and takes the screen down.
    watchProvider(*this, providers, openDocumentSessionIdsProvider,
                  [this](const std::vector<std::string>&) { rebuild(); });
}

ShowcaseStandaloneHost::~ShowcaseStandaloneHost() {
    *_alive = false;
}

void ShowcaseStandaloneHost::rebuild() {
    const ShowcaseWorkspaceState& workspace = _providers.read(showcaseWorkspaceProvider);
    const std::vector<std::string>& sessions = _providers.read(openDocumentSessionIdsProvider);
    std::optional<std::string> session;
    if (workspace.open && workspace.sessionId &&
        std::find(sessions.begin(), sessions.end(), *workspace.sessionId) != sessions.end())
        session = workspace.sessionId;

    // The seeded id is set before the call and stays when no session is shown: A, none, A seeds
    // once, while A, B, A seeds three times.
    if (session && session != _seededSession) {
        _seededSession = session;
        std::weak_ptr<bool> alive = _alive;
        // Nobody waits for the seeding, so it may outlast the host; the weak flag lets it ask
        // without touching the host.
        static_cast<void>(seedShowcaseIfNeeded(_providers, _context.appIconStudio, [alive] {
            const auto flag = alive.lock();
            return flag && *flag;
        }));
    }
    // A holder destroyed from elsewhere leaves _keyed null, so the same session is then built
    // again.
    if (session == _shownSession && (_keyed || !session)) return;
    _shownSession = session;
    // Deletion waits for the event loop because the old tree may still be on the call stack; until
    // then it is hidden and screen() no longer returns it.
    if (_keyed) {
        _keyed->hide();
        _keyed->deleteLater();
    }
    _keyed = nullptr;
    _screen = nullptr;
    if (!session) return;

    // The scope sits on a holder made for this session, so its history reaches the screen's
    // whole tree and goes with it.
    auto* holder = new QWidget(this);
    holder->setObjectName(QStringLiteral("showcase-session"));
    std::shared_ptr<ShowcaseHistories> histories = _providers.read(showcaseHistoriesProvider);
    new ShowcaseEditScope(histories->forSession(*session), _context, holder);
    auto* inner = new QVBoxLayout(holder);
    inner->setContentsMargins(0, 0, 0, 0);
    // The maker runs again for each session, so it has to return a new widget every time; an empty
    // one means no title.
    _screen = new ShowcaseScreen(_providers, _makeTitle ? _makeTitle() : nullptr, holder);
    inner->addWidget(_screen);
    layout()->addWidget(holder);
    _keyed = holder;
}

}  // namespace vd
