/*
 * Asks whether to save the titled work through the shared quit prompt, and turns the prompt's
 * optional answer into one of three choices for the caller.
 */
#include "ui/dialogs/unsaved_prompt.h"

#include "core/l10n/localized.h"
#include "ui/widgets/tessaryn_quit_prompt.h"

namespace vd {

void askVireldeckUnsaved(QWidget* context, ProviderContainer& container, const QString& title,
                         std::function<void(VireldeckUnsavedChoice)> onChoice) {
    showTessarynQuitPrompt(context, container, localized(QStringLiteral("Save the changes to \"%@\" first?"), {title}),
                           localized(QStringLiteral("Unsaved Changes")),
                           [onChoice = std::move(onChoice)](std::optional<QuitChoice> choice) {
                               // Calling an empty std::function would throw, so a caller without a
                               // handler is simply not told.
                               if (!onChoice) return;
                               // An empty optional equals neither value compared here, so a prompt
                               // closed without an answer falls through to the last branch.
                               if (choice == QuitChoice::save)
                                   onChoice(VireldeckUnsavedChoice::save);
                               else if (choice == QuitChoice::discard)
                                   onChoice(VireldeckUnsavedChoice::discard);
                               else
                                   onChoice(VireldeckUnsavedChoice::cancel);
                           });
}

}  // namespace vd
