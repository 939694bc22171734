// Shows the Showcase screen while a document session is open in the workspace: keyed by the
// session, so each session gets a fresh edit scope on its own history and a fresh screen, and
// starts the seeding of a starter Showcase once each time the session on screen changes.
#pragma once

#include "commands/history/command_context.h"

#include <QPointer>
#include <QWidget>

#include <functional>
#include <memory>
#include <optional>
#include <string>

namespace vd {

class ProviderContainer;
class ShowcaseScreen;

class ShowcaseStandaloneHost : public QWidget {
    Q_OBJECT
  public:
    // makeTitle builds the project title shown at the left of the top bar.
    ShowcaseStandaloneHost(ProviderContainer& providers, CommandContext context, std::function<QWidget*()> makeTitle,
                           QWidget* parent = nullptr);
    ~ShowcaseStandaloneHost() override;

    ShowcaseScreen* screen() const { return _screen; }

  private:
    void rebuild();

    ProviderContainer& _providers;
    CommandContext _context;
    std::function<QWidget*()> _makeTitle;
    std::optional<std::string> _shownSession;
    std::optional<std::string> _seededSession;
    QPointer<QWidget> _keyed;
    QPointer<ShowcaseScreen> _screen;
    std::shared_ptr<bool> _alive = std::make_shared<bool>(true);
};

}  // namespace vd
