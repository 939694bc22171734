/*
 * A one-line field that edits the name in the app icon studio's brief. The name flows in from the
 * provider at construction and on later changes, and flows out through commit when Return is
 * pressed or focus leaves.
 */
#include "ui/showcase/screen/showcase_app_name_field.h"

#include "core/l10n/localized.h"
#include "core/theme/app_theme_notifier.h"
#include "core/theme/tessaryn_design_tokens.h"
#include "framework/providers/provider_container.h"
#include "framework/widgets_binding/widget_binding.h"
#include "state/showcase/edit_scope/showcase_edit_commits.h"
#include "state/studio/appicon_studio_controller.h"
#include "ui/widgets/box_painting.h"

#include <QFocusEvent>

namespace vd {

ShowcaseAppNameField::ShowcaseAppNameField(ProviderContainer& providers, QWidget* parent)
    : QLineEdit(parent), _providers(providers) {
    setObjectName(QStringLiteral("showcase-app-name"));
    setPlaceholderText(localized("Your App"));
    // The same limit as the brief's name, applied while typing.
    setMaxLength(AppIconBrief::kNameLimit);
    setFixedHeight(32);
    setFrame(false);
    QFont small = font();
    small.setPointSizeF(12);
    setFont(small);
    setText(QString::fromStdString(providers.read(appIconStudioProvider).brief.name()));
    watchProvider(*this, providers, tessarynPaletteProvider, [this](const TessarynPalette& palette) {
        setStyleSheet(QStringLiteral("QLineEdit { background: %1; border: 1px solid %2; "
                                     "border-radius: 8px; padding: 0 8px; } QLineEdit:focus { border-color: %3; }")
                          .arg(argbColor(TessarynDesignTokens::inputBackgroundOf(palette)).name(QColor::HexArgb),
                               argbColor(palette.border).name(QColor::HexArgb),
                               argbColor(palette.accent).name(QColor::HexArgb)));
        // The colours come from the palette: a style sheet's text colour would give the hint that
        // colour at half opacity, 3:1 in light themes, where textMuted reads.
        QPalette colours = this->palette();
        colours.setColor(QPalette::Text, argbColor(palette.textPrimary));
        colours.setColor(QPalette::PlaceholderText, argbColor(palette.textMuted));
        setPalette(colours);
    });
    connect(this, &QLineEdit::returnPressed, this, [this] { commit(); });
    // Watches the name alone, not the whole studio state. A name arriving while the user types is
    // not shown, so the draft survives; equal text is skipped because setText would move the
    // cursor and drop the undo history.
    watchProvider(*this, providers,
                  select(appIconStudioProvider, [](const AppIconStudioState& s) { return s.brief.name(); }),
                  [this](const std::string& name) {
                      const QString shown = QString::fromStdString(name);
                      if (!hasFocus() && text() != shown) setText(shown);
                  });
}

// Only the committed copy is trimmed, so "  My App " is committed as "My App" while the field's
// text is left alone here. The edit borrows name by reference and must not be run after commit
// returns.
void ShowcaseAppNameField::commit() {
    const std::string name = text().trimmed().toStdString();
    commitShowcaseBriefEdit(
        _providers, this,
        [&name](const AppIconBrief& brief) { return brief.copyWith(std::nullopt, std::nullopt, name); },
        localized("App name").toStdString());
}

// Return leaves the focus in place, so leaving the field afterwards commits again, often with the
// same name. Tabbing away or switching windows commits too.
void ShowcaseAppNameField::focusOutEvent(QFocusEvent* event) {
    QLineEdit::focusOutEvent(event);
    commit();
}

}  // namespace vd
