// Where Showcase edits go: the undo history of the document session on screen and the command
// context the Showcase commands act through. A scope is a small object placed as a direct child of
// a widget; every widget below that one finds it by walking its parent chain, so a floating panel
// shown outside the screen's tree makes its own scope with the same history and context.
#pragma once

#include "commands/history/command_context.h"
#include "commands/history/history_manager.h"

#include <QObject>

namespace vd {

class ShowcaseEditScope : public QObject {
    Q_OBJECT

  public:
    // The history must outlive the scope.
    ShowcaseEditScope(HistoryManager& history, CommandContext context, QObject* owner);

    HistoryManager& history() const { return *_history; }
    const CommandContext& context() const { return _context; }

    // The nearest scope placed on `object` or on one of its ancestors; none when there is none.
    static ShowcaseEditScope* maybeOf(const QObject* object);

  private:
    HistoryManager* _history;
    CommandContext _context;
};

}  // namespace vd
