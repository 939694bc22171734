/*
 * Shows a dialog with three buttons and turns whatever closes it into an optional QuitChoice. A
 * button pops the route with its choice packed as an int, and the dialog's result callback unpacks
 * that int before calling onResult. The button actions are built before the route exists, so they
 * reach it through a shared cell that the content builder fills in.
 */
#include "ui/widgets/tessaryn_quit_prompt.h"

#include "core/l10n/localized.h"
#include "ui/widgets/tessaryn_brand_text.h"
#include "ui/widgets/tessaryn_dialog.h"

#include <QPointer>

#include <memory>

namespace vd {

OverlayRoute* showTessarynQuitPrompt(QWidget* context, ProviderContainer& container, const QString& message,
                                     const QString& title, std::function<void(std::optional<QuitChoice>)> onResult) {
    // Shared by the three actions and the builder, so the cell outlives this call. The QPointer
    // reads null before the builder has run and after the route is destroyed, and a press then
    // does nothing.
    auto route = std::make_shared<QPointer<OverlayRoute>>();
    const auto answer = [route](QuitChoice choice) {
        return [route, choice] {
            if (*route) (*route)->pop(QVariant(int(choice)));
        };
    };
    TessarynDialogOptions options;
    options.actions = {
        {localized(QStringLiteral("Don't Save")), answer(QuitChoice::discard), false},
        {localized(QStringLiteral("Cancel")), answer(QuitChoice::cancel), false},
        {localized(QStringLiteral("Save")), answer(QuitChoice::save), true},
    };
    options.width = 420;
    options.barrierDismissible = false;
    return showTessarynDialog(
        context, container, title,
        [&container, message, route](OverlayRoute& dialog) -> QWidget* {
            *route = &dialog;
            return makeDialogMessage(container, message);
        },
        std::move(options),
        [onResult = std::move(onResult)](std::optional<QVariant> result) {
            if (!onResult) return;
            // Discard, for example, arrives as 1 and converts back by enum order. A close that
            // carries no int is reported as nullopt.
            if (result && result->typeId() == QMetaType::Int)
                onResult(QuitChoice(result->toInt()));
            else
                onResult(std::nullopt);
        });
}

}  // namespace vd
