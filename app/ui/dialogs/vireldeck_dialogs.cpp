/*
 * Builds the settings, licences and about dialogs from small themed widgets. Each show function
 * passes a builder to showTessarynDialog and returns the route it gets back. Widgets take their
 * colours through watchProvider, either by rewriting a style sheet or by storing the palette for
 * the next paint. The settings controls write to their notifiers as soon as they are used, and a
 * second watcher brings the stored value back into the control. The container is captured by
 * reference throughout, so it must outlive the dialogs.
 */
#include "ui/dialogs/vireldeck_dialogs.h"

#include "core/l10n/app_language.h"
#include "core/l10n/app_language_notifier.h"
#include "core/l10n/localized.h"
#include "core/theme/app_theme_notifier.h"
#include "core/theme/app_theme_option.h"
#include "framework/assets/asset_paths.h"
#include "framework/providers/provider_container.h"
#include "framework/widgets_binding/widget_binding.h"
#include "services/shell/shell_service.h"
#include "state/preferences/app_preferences_notifier.h"
#include "state/services/analytics_providers.h"
#include "ui/dialogs/open_source_licenses.h"
#include "ui/widgets/control_font.h"
#include "ui/widgets/property/property_row.h"
#include "ui/widgets/property/tessaryn_dropdown.h"
#include "ui/widgets/tessaryn_dialog.h"
#include "ui/widgets/theme_change_fade.h"
#include "ui/widgets/thin_scroll_bar.h"

#include <QFontDatabase>
#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QPixmap>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QTextBrowser>
#include <QVBoxLayout>

namespace vd {

namespace {

// The path is appended as it stands, so it has to bring its own leading slash, as "/privacy" does.
std::string websitePage(const char* path) {
    std::string url(kVireldeckWebsite);
    url.append(path);
    return url;
}

// Keeps the alpha by writing it first, in the #AARRGGBB form that Qt style sheets read: 0x80FF0000
// becomes "#80ff0000".
QString cssColor(uint32_t argb) {
    return QColor::fromRgba(argb).name(QColor::HexArgb);
}

// A palette colour by name, so a widget can take it again from each new palette.
using PaletteColor = uint32_t TessarynPalette::*;

// A wrapped label in a colour of the palette, following every change of theme while it shows.
QLabel* text(ProviderContainer& container, const QString& value, const QFont& font, PaletteColor color,
             QWidget* parent) {
    auto* label = new QLabel(value, parent);
    label->setFont(font);
    label->setWordWrap(true);
    // The pointer to member is captured rather than a colour value, so each new palette is looked
    // up afresh through palette.*color.
    watchProvider(*label, container, tessarynPaletteProvider, [label, color](const TessarynPalette& palette) {
        label->setStyleSheet(QStringLiteral("color: %1; background: transparent;").arg(cssColor(palette.*color)));
    });
    return label;
}

// A flat, underlined text button that opens a link or another dialog. Its text is textPrimary: the
// accent reads under 4.5:1 on the dialog's background in several themes (2.3:1 in Pale Slate).
QPushButton* linkButton(ProviderContainer& container, const QString& label, std::function<void()> onPressed,
                        QWidget* parent) {
    auto* button = new QPushButton(label, parent);
    button->setFlat(true);
    button->setCursor(Qt::PointingHandCursor);
    button->setFont(controlFont(12.5, 600));
    // Both colours go into one style sheet, because setting a style sheet replaces the one before
    // it; the hover rule has to be written again with every palette.
    watchProvider(*button, container, tessarynPaletteProvider, [button](const TessarynPalette& palette) {
        button->setStyleSheet(QStringLiteral("QPushButton { color: %1; border: none; padding: 4px 8px; background: "
                                             "transparent; text-decoration: underline; }"
                                             "QPushButton:hover { color: %2; }")
                                  .arg(cssColor(palette.textPrimary), cssColor(palette.textSecondary)));
    });
    // The button is also the context object, so the connection ends with it and the callback
    // cannot run after the button is gone.
    QObject::connect(button, &QPushButton::clicked, button, std::move(onPressed));
    return button;
}

// A pill with one short text, used for the version number and for the licence identifier of a
// tile. It paints itself from the stored palette, and its size is fixed when it is built.
class VersionBadge : public QWidget {
  public:
    VersionBadge(ProviderContainer& container, QString text, QWidget* parent)
        : QWidget(parent), _text(std::move(text)) {
        setAccessibleName(_text);  // painted, so screen readers read it from here
        // The width is the text's own advance plus 10 pixels on each side. It is measured with the
        // same font that paintEvent uses, so the two calls have to change together or the text may
        // no longer fit.
        setFixedSize(QFontMetrics(controlFont(11.5, 600)).horizontalAdvance(_text) + 20, 22);
        watchProvider(*this, container, tessarynPaletteProvider, [this](const TessarynPalette& palette) {
            _palette = palette;
            update();
        });
    }

  protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(Qt::NoPen);
        painter.setBrush(QColor::fromRgba(_palette.surface));
        // The radius is half of the fixed height of 22, which makes both ends full half circles.
        painter.drawRoundedRect(QRectF(rect()), 11, 11);
        painter.setPen(QColor::fromRgba(_palette.textSecondary));
        painter.setFont(controlFont(11.5, 600));
        painter.drawText(rect(), Qt::AlignCenter, _text);
    }

  private:
    QString _text;
    TessarynPalette _palette;
};

// The application icon on a soft round glow.
class AppIcon : public QWidget {
  public:
    AppIcon(ProviderContainer& container, QWidget* parent) : QWidget(parent) {
        setFixedSize(96, 96);
        // A failed load leaves the pixmap null, which paintEvent checks in order to draw the
        // substitute mark.
        _icon.load(assetPath(QStringLiteral("images/vireldeck-icon.png")));
        watchProvider(*this, container, tessarynPaletteProvider, [this](const TessarynPalette& palette) {
            _palette = palette;
            update();
        });
    }

  protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        // The radius of 48 is half the widget's side, so the glow has faded to nothing where the
        // ellipse ends and shows no hard rim.
        QRadialGradient glow(rect().center(), 48);
        QColor accent = QColor::fromRgba(_palette.accent);
        accent.setAlphaF(0.35);
        glow.setColorAt(0, accent);
        // The gradient has copied the first colour already, so the same object can be reused with
        // its alpha at zero. Keeping the hue the same at both stops makes only the opacity change.
        accent.setAlphaF(0);
        glow.setColorAt(1, accent);
        painter.setPen(Qt::NoPen);
        painter.setBrush(glow);
        painter.drawEllipse(rect());
        // 88 pixels inside 96 leave a 4 pixel rim on every side, where the glow can show around
        // the icon.
        const QRect target(4, 4, 88, 88);
        if (!_icon.isNull()) {
            painter.drawPixmap(target, _icon);
            return;
        }
        // Without the picture the mark is drawn: a rounded tile in the accent colour.
        painter.setBrush(QColor::fromRgba(_palette.accent));
        // Moving each edge in by 8 turns the 88 pixel target into a 72 pixel tile that starts at
        // 12, 12.
        painter.drawRoundedRect(target.adjusted(8, 8, -8, -8), 18, 18);
        painter.setPen(Qt::white);
        painter.setFont(controlFont(36, 700));
        painter.drawText(target, Qt::AlignCenter, QStringLiteral("V"));
    }

  private:
    QPixmap _icon;
    TessarynPalette _palette;
};

// One component: a header that toggles the full licence text below it.
class LicenseTile : public QFrame {
  public:
    LicenseTile(ProviderContainer& container, const OpenSourceLicense& entry, QWidget* parent)
        : QFrame(parent), _entry(entry) {
        // The style sheet selects by this name, so the two have to stay equal. Without the
        // selector the border and background would also reach the labels inside the tile, since a
        // style sheet applies to child widgets.
        setObjectName(QStringLiteral("license-tile"));
        watchProvider(*this, container, tessarynPaletteProvider, [this](const TessarynPalette& palette) {
            setStyleSheet(QStringLiteral("#license-tile { background: %1; border: 1px solid %2; border-radius: 10px; }")
                              .arg(cssColor(palette.surface), cssColor(palette.border)));
        });
        auto* column = new QVBoxLayout(this);
        column->setContentsMargins(12, 10, 12, 10);
        auto* header = new QWidget(this);
        header->setCursor(Qt::PointingHandCursor);
        auto* row = new QHBoxLayout(header);
        row->setContentsMargins(0, 0, 0, 0);
        auto* names = new QVBoxLayout;
        names->setSpacing(2);
        names->addWidget(text(container, entry.name, controlFont(13, 600), &TessarynPalette::textPrimary, header));
        names->addWidget(text(container, entry.usage, controlFont(11), &TessarynPalette::textMuted, header));
        row->addLayout(names, 1);
        row->addWidget(new VersionBadge(container, entry.license, header), 0, Qt::AlignVCenter);
        _caret = text(container, QStringLiteral("▾"), controlFont(12), &TessarynPalette::textSecondary, header);
        row->addWidget(_caret, 0, Qt::AlignVCenter);
        column->addWidget(header);
        // The body starts empty and hidden; toggle fills it, so opening the dialog reads no
        // licence file.
        _body = text(container, QString(), QFontDatabase::systemFont(QFontDatabase::FixedFont),
                     &TessarynPalette::textSecondary, this);
        QFont mono = _body->font();
        mono.setPointSizeF(10.5 * 0.75);
        mono.setPixelSize(11);
        _body->setFont(mono);
        // The text can be selected and copied with the mouse, which is why clicks on the body must
        // not fold the tile.
        _body->setTextInteractionFlags(Qt::TextSelectableByMouse);
        // Long unbreakable lines (addresses) wrap anywhere rather than widen the dialog.
        _body->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
        _body->hide();
        column->addWidget(_body);
        // The filter sits on the header alone. A click on one of its labels still arrives, because
        // a plain label ignores mouse events and Qt then passes them on to the parent.
        header->installEventFilter(this);
    }

    bool expanded() const { return _expanded; }
    // Flips the state first, then brings the caret and the body in line with it. The text is read
    // again at each opening and stays in the hidden label after closing.
    void toggle() {
        _expanded = !_expanded;
        _caret->setText(_expanded ? QStringLiteral("▴") : QStringLiteral("▾"));
        if (_expanded) {
            _body->setText(localized(QStringLiteral("Loading…")));
            const QString loaded = _entry.loadText(assetsDir());
            // When no text could be read, the tile falls back to the identifier, so the Qt entry
            // would show "LGPL-3.0-only" instead of an empty body.
            _body->setText(loaded.isEmpty() ? _entry.license : loaded);
        }
        _body->setVisible(_expanded);
    }

  protected:
    // The release of any mouse button toggles the tile. Returning true ends the handling of that
    // event, while all other events go on to the header as usual.
    bool eventFilter(QObject*, QEvent* event) override {
        if (event->type() == QEvent::MouseButtonRelease) {
            toggle();
            return true;
        }
        return false;
    }

  private:
    // The tile keeps its own copy of the entry, because toggle needs the path and the identifier
    // long after the constructor has returned.
    OpenSourceLicense _entry;
    QLabel* _caret = nullptr;
    QLabel* _body = nullptr;
    bool _expanded = false;
};

}  // namespace

// Shows the theme, language and usage data settings. A change takes effect when it is made, so
// "Done" only closes the dialog and there is nothing to confirm or take back.
OverlayRoute* showVireldeckSettings(QWidget* context, ProviderContainer& container) {
    TessarynDialogOptions options;
    options.width = 380;
    // The body learns its route when it is built; "Done" closes through it.
    auto built = std::make_shared<OverlayRoute*>(nullptr);
    // The actions are handed over before the dialog exists, so this one holds a shared slot
    // instead of a route. Both lambdas own the slot, which keeps it alive after this function
    // returns.
    options.actions.push_back({localized(QStringLiteral("Done")),
                               [built] {
                                   // The slot is null until the builder has run.
                                   if (*built) (*built)->pop();
                               },
                               true});
    return showTessarynDialog(
        context, container, localized(QStringLiteral("Settings")),
        [&container, built](OverlayRoute& dialog) -> QWidget* {
            *built = &dialog;
            auto* body = new QWidget;
            auto* stack = new QVBoxLayout(body);
            stack->setContentsMargins(0, 0, 0, 0);
            stack->setSpacing(8);

            std::vector<TessarynDropdownOption> themes;
            // The id name is the value that the dropdown reports and that appThemeIdFromName turns
            // back into an id; the label is only what the user sees.
            for (const auto& option : appThemeOptions())
                themes.push_back({QString::fromUtf8(appThemeIdName(option.id).data()),
                                  QString::fromUtf8(option.label.data(), qsizetype(option.label.size()))});
            auto* theme = new TessarynDropdown(
                container, QString::fromUtf8(appThemeIdName(container.read(appThemeProvider)).data()), themes,
                [&container, body](const QString& value) {
                    // A value that matches no theme is ignored and the current one stays. The
                    // switch itself is passed as a callback, so that changeThemeWithFade can place
                    // it within its fade over the whole window.
                    if (auto id = appThemeIdFromName(value.toStdString()))
                        changeThemeWithFade(*body->window(),
                                            [&] { container.notifier(appThemeProvider).setTheme(*id); });
                });
            // Follows the provider as well, so the dropdown also shows a theme that was set from
            // somewhere else.
            watchProvider(*theme, container, appThemeProvider,
                          [theme](AppThemeId id) { theme->setValue(QString::fromUtf8(appThemeIdName(id).data())); });
            stack->addWidget(new PropertyRow(container, localized(QStringLiteral("Theme")), theme));

            // The system choice comes first and has a localised label. The other languages show
            // their own labels unchanged, so they read the same in every interface language.
            std::vector<TessarynDropdownOption> languages{
                {QString::fromUtf8(appLanguageName(AppLanguage::system).data()), localized(QStringLiteral("System"))}};
            for (const auto& option : appLanguageOptions())
                languages.push_back({QString::fromUtf8(appLanguageName(option.language).data()),
                                     QString::fromUtf8(option.label.data(), qsizetype(option.label.size()))});
            auto* language = new TessarynDropdown(
                container, QString::fromUtf8(appLanguageName(container.read(appLanguageProvider)).data()), languages,
                [&container](const QString& value) {
                    // As with the theme, an unknown name changes nothing. The result of
                    // setLanguage is dropped on purpose, and the watcher below shows the language
                    // that the provider holds.
                    if (auto chosen = appLanguageFromName(value.toStdString()))
                        (void)container.notifier(appLanguageProvider).setLanguage(*chosen);
                });
            watchProvider(*language, container, appLanguageProvider, [language](AppLanguage chosen) {
                language->setValue(QString::fromUtf8(appLanguageName(chosen).data()));
            });
            stack->addWidget(new PropertyRow(container, localized(QStringLiteral("Language")), language));

            auto* sharing = new QWidget;
            auto* sharingRow = new QHBoxLayout(sharing);
            sharingRow->setContentsMargins(0, 0, 0, 0);
            sharingRow->addWidget(text(container, localized(QStringLiteral("Share anonymous usage data")),
                                       controlFont(12), &TessarynPalette::textSecondary, sharing),
                                  1);
            // The handler ignores the switch's new value and flips the stored preference instead.
            // This keeps the two in step only as long as the switch shows the stored value, which
            // is the job of the watcher below.
            auto* toggle = new TessarynSwitch(
                container, container.read(appPreferencesProvider).shareUsageData,
                [&container](bool) { (void)container.notifier(appPreferencesProvider).toggleShareUsageData(); });
            toggle->setObjectName(QStringLiteral("settings-share-usage"));
            watchProvider(*toggle, container, appPreferencesProvider,
                          [toggle](const AppPreferences& prefs) { toggle->setValue(prefs.shareUsageData); });
            sharingRow->addWidget(toggle);
            stack->addWidget(new PropertyRow(container, localized(QStringLiteral("Analytics")), sharing));
            return body;
        },
        std::move(options), [](std::optional<QVariant>) {});
}

// Shows the intro, one folding tile per component and then the trademark notices, all in one
// scrolling column. The intro is shown as given, so the caller localises it.
OverlayRoute* showLicensesDialog(QWidget* context, ProviderContainer& container, const QString& intro) {
    TessarynDialogOptions options;
    options.width = 520;
    return showTessarynDialog(
        context, container, localized(QStringLiteral("Licences")),
        [&container, intro](OverlayRoute&) -> QWidget* {
            auto* scroll = new QScrollArea;
            scroll->setObjectName(QStringLiteral("licenses-scroll"));
            scroll->setFrameShape(QFrame::NoFrame);
            // The content follows the width of the viewport, which lets the wrapped labels break
            // to fit. Without this it would keep its own size.
            scroll->setWidgetResizable(true);
            // Equal maximum and minimum fix the height at 460, so opening a long licence makes the
            // column scroll and leaves the size of the area alone.
            scroll->setMaximumHeight(460);
            scroll->setMinimumHeight(460);
            followThinScrollBar(*scroll->verticalScrollBar(), container);
            // The second selector reaches through the viewport to the content widget, so the
            // dialog's own background shows between the tiles.
            scroll->setStyleSheet(
                QStringLiteral("QScrollArea, QScrollArea > QWidget > QWidget { background: "
                               "transparent; }"));
            auto* content = new QWidget;
            auto* column = new QVBoxLayout(content);
            // The 6 pixels at the right keep the tiles clear of the scroll bar.
            column->setContentsMargins(0, 0, 6, 0);
            column->setSpacing(8);
            column->addWidget(text(container, intro, controlFont(12), &TessarynPalette::textSecondary, content));
            for (const auto& entry : openSourceLicenses())
                column->addWidget(new LicenseTile(container, entry, content));
            column->addSpacing(6);
            column->addWidget(text(container, localized(QStringLiteral("Trademarks")), controlFont(13, 600),
                                   &TessarynPalette::textPrimary, content));
            for (const QString& notice : trademarkNotices())
                column->addWidget(text(container, notice, controlFont(11), &TessarynPalette::textMuted, content));
            // Takes up any spare height at the bottom, so the tiles are not stretched or spread
            // apart.
            column->addStretch(1);
            scroll->setWidget(content);
            return scroll;
        },
        std::move(options), [](std::optional<QVariant>) {});
}

// Shows the icon, name, version and tagline above two rows of links. Three links open web pages
// through ShellService; the fourth opens the licences dialog.
OverlayRoute* showVireldeckAbout(QWidget* context, ProviderContainer& container) {
    TessarynDialogOptions options;
    options.width = 360;
    // The licences link may be pressed long after this call, when the context widget could be
    // gone. QPointer turns null in that case, where a plain pointer would dangle.
    QPointer<QWidget> owner(context);
    return showTessarynDialog(
        context, container, localized(QStringLiteral("About Vireldeck")),
        [&container, owner](OverlayRoute&) -> QWidget* {
            auto* body = new QWidget;
            auto* column = new QVBoxLayout(body);
            column->setContentsMargins(0, 0, 0, 0);
            column->setSpacing(10);
            column->addWidget(new AppIcon(container, body), 0, Qt::AlignHCenter);
            QFont nameFont = controlFont(24, 700, -0.5);
            auto* name = text(container, QStringLiteral("Vireldeck"), nameFont, &TessarynPalette::textPrimary, body);
            // The label fills the width of the column, so its text has to be centred inside it.
            // The icon and the badge have a fixed size and are centred by the layout instead.
            name->setAlignment(Qt::AlignHCenter);
            column->addWidget(name);
            const QString version = QString::fromStdString(container.read(appVersionProvider));
            column->addWidget(new VersionBadge(container, localized(QStringLiteral("Version %@"), {version}), body), 0,
                              Qt::AlignHCenter);
            auto* tagline = text(container, localized(QStringLiteral("3D device videos for your app")),
                                 controlFont(12.5), &TessarynPalette::textSecondary, body);
            tagline->setAlignment(Qt::AlignHCenter);
            column->addWidget(tagline);
            auto* divider = new QFrame(body);
            // The line is a frame one pixel high that shows only its background, recoloured with
            // each palette.
            divider->setFixedHeight(1);
            watchProvider(*divider, container, tessarynPaletteProvider, [divider](const TessarynPalette& palette) {
                divider->setStyleSheet(QStringLiteral("background: %1;").arg(cssColor(palette.border)));
            });
            column->addWidget(divider);

            auto* links = new QHBoxLayout;
            // Equal stretches before and after the two buttons keep the pair centred; the legal
            // row below does the same.
            links->addStretch(1);
            links->addWidget(linkButton(
                container, localized(QStringLiteral("Website")), [] { ShellService::openUrl(kVireldeckWebsite); },
                body));
            links->addWidget(linkButton(
                container, localized(QStringLiteral("Licences")),
                [&container, owner] {
                    // The licences dialog gets the same context as this one, not a widget from
                    // this dialog's body. If that context is gone, the link does nothing.
                    if (owner)
                        showLicensesDialog(owner, container,
                                           localized(QStringLiteral("Vireldeck includes work by other people. Their "
                                                                    "licences are reproduced in full below.")));
                },
                body));
            links->addStretch(1);
            column->addLayout(links);
            auto* legal = new QHBoxLayout;
            legal->addStretch(1);
            legal->addWidget(linkButton(
                container, localized(QStringLiteral("Privacy Policy")),
                [] { ShellService::openUrl(websitePage("/privacy")); }, body));
            legal->addWidget(linkButton(
                container, localized(QStringLiteral("Terms of Use")),
                [] { ShellService::openUrl(websitePage("/terms")); }, body));
            legal->addStretch(1);
            column->addLayout(legal);
            auto* notice = text(container, QStringLiteral("© Vireldeck. All rights reserved."), controlFont(10.5),
                                &TessarynPalette::textMuted, body);
            notice->setAlignment(Qt::AlignHCenter);
            column->addWidget(notice);
            return body;
        },
        std::move(options), [](std::optional<QVariant>) {});
}

}  // namespace vd
