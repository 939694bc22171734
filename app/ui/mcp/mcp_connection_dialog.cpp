/*
 * Draws the dialog that switches the local connection on and off and sets up apps to use it.
 * showMcpConnectionDialog() refreshes the connector state and opens a McpConnectionBody, which
 * watches five providers and answers each change by discarding its widgets and building them anew
 * in rebuild(). Install, Remove, Stop and the autostart switch go to the notifiers, and the
 * provider change that follows redraws the dialog. Which app row is open and whether a start is
 * under way live in the body and survive a rebuild; the code that changes them calls rebuild()
 * itself.
 */
#include "ui/mcp/mcp_connection_dialog.h"

#include "core/l10n/localized.h"
#include "core/theme/app_theme_notifier.h"
#include "core/theme/tessaryn_palette.h"
#include "framework/async/task.h"
#include "framework/providers/providers.h"
#include "framework/widgets_binding/widget_binding.h"
#include "services/mcp/connectors/mcp_app_identity.h"
#include "services/mcp/connectors/mcp_connector_snippets.h"
#include "services/mcp/connectors/mcp_connectors_provider.h"
#include "services/mcp/endpoint/mcp_endpoint_file.h"
#include "services/mcp/lifecycle/mcp_server_notifier.h"
#include "services/mcp/node/mcp_node_providers.h"
#include "services/shell/shell_service.h"
#include "state/preferences/app_preferences_notifier.h"
#include "ui/widgets/overlay_route.h"
#include "ui/widgets/property/property_row.h"
#include "ui/widgets/tessaryn_buttons.h"
#include "ui/widgets/tessaryn_dialog.h"
#include "ui/widgets/tessaryn_pressable.h"
#include "ui/widgets/thin_scroll_bar.h"

#include <QFontDatabase>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QPointer>
#include <QScrollArea>
#include <QScrollBar>
#include <QToolButton>
#include <QUrl>
#include <QVBoxLayout>

#include <utility>

namespace vd {
namespace {

const char* kNodeUrl = "https://nodejs.org/";
const char* kTunnelGuideUrl = "https://platform.openai.com/docs/guides/secure-mcp-tunnels";

QString appCopy(const QString& text) {
    return QString::fromStdString(mcpAppCopy(text.toStdString()));
}

QString q(const std::string& text) {
    return QString::fromStdString(text);
}

QString colorName(uint32_t argb) {
    return QColor::fromRgba(argb).name(QColor::HexArgb);
}

// The colour is fixed in the label's style sheet at creation, so a palette change shows only
// because rebuild() makes new labels. Wrapping is on for prose; the app rows pass false to keep
// their short texts on one line.
QLabel* text(const QString& value, uint32_t tone, QWidget* parent, bool wrap = true) {
    auto* label = new QLabel(value, parent);
    label->setWordWrap(wrap);
    label->setStyleSheet(QStringLiteral("color: %1;").arg(colorName(tone)));
    return label;
}

QString monospace() {
    return QFontDatabase::systemFont(QFontDatabase::FixedFont).family();
}

void copyButton(ProviderContainer& container, QHBoxLayout* row, const QString& tooltip, const QString& value,
                QWidget* parent) {
    auto* copy = new TessarynCopyButton(container, value, tooltip, 26, parent);
    copy->setObjectName(QStringLiteral("copy"));
    row->addWidget(copy, 0, Qt::AlignTop);
}

// The style sheet names the frame by id because QLabel is itself a QFrame: a plain QFrame rule
// would also paint the label inside. The button copies value itself, without the line breaks that
// wrapping shows.
QWidget* codeBlock(ProviderContainer& container, const QString& value, const TessarynPalette& palette,
                   QWidget* parent) {
    auto* block = new QFrame(parent);
    block->setObjectName(QStringLiteral("codeBlock"));
    block->setStyleSheet(
        QStringLiteral("QFrame#codeBlock { background: %1; border-radius: 6px; }").arg(colorName(palette.surfaceAlt)));
    auto* row = new QHBoxLayout(block);
    auto* code = text(value, palette.textPrimary, block);
    code->setObjectName(QStringLiteral("snippet"));
    code->setFont(QFont(monospace()));
    code->setTextInteractionFlags(Qt::TextSelectableByMouse);
    row->addWidget(code, 1);
    copyButton(container, row, localized(QStringLiteral("Copy")), value, block);
    return block;
}

QWidget* linkButton(const QString& label, const std::string& url, const TessarynPalette& palette, QWidget* parent) {
    auto* link = new QToolButton(parent);
    link->setText(label + QStringLiteral(" \u2197"));
    link->setAutoRaise(true);
    link->setCursor(Qt::PointingHandCursor);
    link->setStyleSheet(QStringLiteral("color: %1;").arg(colorName(palette.accent)));
    QObject::connect(link, &QToolButton::clicked, link, [url] { ShellService::openUrl(url); });
    return link;
}

// A row header that reacts to a click anywhere on it.
class ClickableRow : public QWidget {
  public:
    ClickableRow(std::function<void()> onClick, QWidget* parent) : QWidget(parent), _onClick(std::move(onClick)) {
        setCursor(Qt::PointingHandCursor);
    }

  protected:
    // Plain labels in the row leave mouse events unhandled, so a click on one of them travels up
    // to here. A release outside the rectangle does nothing, which lets the user drag off to
    // cancel.
    void mouseReleaseEvent(QMouseEvent* event) override {
        if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint())) _onClick();
    }

  private:
    std::function<void()> _onClick;
};

// The enum's value serves as an array index below and as the suffix of object names such as
// chip.0, so reordering the enum changes both.
int indexOf(McpConnectorHost host) {
    return static_cast<int>(host);
}

QString badge(McpConnectorHost host) {
    // One entry for each host in the enum's order, as in subtitles below; a new host needs an
    // entry in both, or the lookup reads past the end.
    static const char* const badges[] = {"CC", "CD", "CX", "GPT"};
    return QString::fromLatin1(badges[indexOf(host)]);
}

QString subtitle(McpConnectorHost host) {
    static const char* const subtitles[] = {"Terminal", "Desktop app", "CLI and app", "Through Secure MCP Tunnel"};
    return localized(QString::fromLatin1(subtitles[indexOf(host)]));
}

struct Chip {
    QString text;
    uint32_t tone;
    // Carries its own trailing space, or is empty, so the caller can join icon and text without a
    // test.
    QString icon;
};

// ChatGPT is settled first, because its setup is by hand and no status changes the label. For the
// others a null status means that the connectors state has no entry. notInstalled leaves the
// switch and takes the muted chip at the end.
Chip chipFor(McpConnectorHost host, const McpConnectorStatus* status, const TessarynPalette& palette) {
    if (host == McpConnectorHost::chatGpt) return {localized(QStringLiteral("Manual")), palette.textMuted, {}};
    if (!status) return {localized(QStringLiteral("Unavailable")), palette.textMuted, {}};
    switch (status->state) {
        case McpInstallState::installed:
            return {localized(QStringLiteral("Installed")), palette.green, QStringLiteral("\u2713 ")};
        case McpInstallState::stale:
            return {localized(QStringLiteral("Needs update")), palette.yellow, QStringLiteral("\u26A0 ")};
        case McpInstallState::unreadable:
            return {localized(QStringLiteral("Can't edit")), palette.red, QStringLiteral("\u26A0 ")};
        case McpInstallState::notInstalled:
            break;
    }
    return {localized(QStringLiteral("Not installed")), palette.textMuted, {}};
}

// The sentence put above the copyable snippet of an open row. ChatGPT has numbered steps in
// rebuild() instead and gets an empty string here.
QString leadIn(McpConnectorHost host) {
    switch (host) {
        case McpConnectorHost::claudeCode:
            return QStringLiteral("Or run this in a terminal:");
        case McpConnectorHost::claudeDesktop:
            return QStringLiteral("Or open Settings > Developer > Edit Config in Claude Desktop and merge this in:");
        case McpConnectorHost::codex:
            return QStringLiteral("Or add this to the file above:");
        case McpConnectorHost::chatGpt:
            break;
    }
    return {};
}

// A row's action: the accent pill that installs or updates the connector, or the outlined
// button that removes it; none is pressable while any connector operation runs.
TessarynPressable* actionButton(ProviderContainer& container, McpConnectorHost host, McpInstallState state,
                                const McpConnectorsState& connectors, bool canLaunch, QWidget* parent) {
    ProviderContainer* providers = &container;
    TessarynPressable* button = nullptr;
    if (state == McpInstallState::installed) {
        // An empty function is what leaves a button here unpressable, so the lambda is assigned
        // only when no connector is busy.
        std::function<void()> remove;
        if (!connectors.busy)
            remove = [providers, host] { (void)providers->notifier(mcpConnectorsProvider).remove(host); };
        auto* secondary =
            new TessarynSecondaryButton(container, localized(QStringLiteral("Remove")), std::move(remove), parent);
        // The compact row size, as tall as the pill beside the other rows' chips.
        secondary->setMetrics(TessarynButtonMetrics{.height = 28, .horizontalPadding = 10, .fontSize = 12});
        button = secondary;
    } else {
        std::function<void()> install;
        // Installing or updating also needs a command to launch; Remove above asks only that
        // nothing is busy.
        if (!connectors.busy && canLaunch)
            install = [providers, host] { (void)providers->notifier(mcpConnectorsProvider).install(host); };
        button = new TessarynAccentPill(
            container,
            localized(state == McpInstallState::stale ? QStringLiteral("Update") : QStringLiteral("Install")),
            std::move(install), parent);
    }
    // busy holds a host or nothing. While Codex is being installed the comparison is true for its
    // row alone, so the other buttons are locked but do not show as busy.
    button->setBusy(connectors.busy == host);
    return button;
}

// The coroutine keeps its own copies of body and whenDone, because the caller can return while the
// start is still running. The dialog may be closed in the meantime, so body is checked after the
// await and whenDone is skipped once it is gone. The notifier is held by reference and must
// outlive the start.
Task<void> startServer(QPointer<McpConnectionBody> body, McpServerNotifier& notifier, std::function<void()> whenDone) {
    Task<void> starting = notifier.start();
    co_await std::move(starting);
    if (body) whenDone();
}

}  // namespace

// For display only: the setup snippets need something to show even when there is no real command.
// Each half falls back by itself, so a known Node path with no bridge gives that path followed by
// the default bridge location. Whether Install can be pressed depends on environment.launch(), not
// on this.
McpLaunch mcpDisplayLaunch(const McpConnectorEnvironment& environment) {
    if (const auto launch = environment.launch()) return *launch;
    return McpLaunch{environment.nodePath.value_or("node"),
                     environment.bridge().value_or("~/.vireldeck/bridge/tessaryn_stdio_bridge.mjs")};
}

// The scroll area holds the parts that can grow, while the buttons sit below it and stay in view.
// rebuild() fills both layouts, so they must exist before the first watch is set up.
McpConnectionBody::McpConnectionBody(ProviderContainer& container, std::function<void()> close, QWidget* parent)
    : QWidget(parent), _container(container), _close(std::move(close)) {
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    _scroll = new QScrollArea(this);
    _scroll->setWidgetResizable(true);
    _scroll->setFrameShape(QFrame::NoFrame);
    auto* inner = new QWidget(_scroll);
    _content = new QVBoxLayout(inner);
    _content->setContentsMargins(0, 0, 0, 0);
    _scroll->setWidget(inner);
    outer->addWidget(_scroll, 1);
    auto* buttons = new QWidget(this);
    _buttons = new QVBoxLayout(buttons);
    _buttons->setContentsMargins(0, 8, 0, 0);
    outer->addWidget(buttons);

    // Takes any provider's value and ignores it: rebuild() reads all five afresh, so one handler
    // fits every watch.
    auto again = [this](const auto&) { rebuild(); };
    watchProvider(*this, container, mcpServerProvider, again);
    watchProvider(*this, container, mcpConnectorsProvider, again);
    watchProvider(*this, container, mcpConnectorEnvironmentProvider, again);
    watchProvider(*this, container, appPreferencesProvider, again);
    watchProvider(*this, container, tessarynPaletteProvider, again);
}

void McpConnectionBody::toggleHost(McpConnectorHost host) {
    // At most one row is open. With Codex open, a click on Codex closes it, and a click on Claude
    // Code closes Codex and opens Claude Code.
    _expanded = _expanded == host ? std::nullopt : std::optional<McpConnectorHost>(host);
    rebuild();
}

void McpConnectionBody::start() {
    // Keeps a second press from launching another start while the first is running.
    if (_starting) return;
    // Set before the start is launched: should it finish without suspending, the callback clears
    // the flag within this call, and a later assignment would leave it on. The rebuild in between
    // redraws the Start button with the flag set.
    _starting = true;
    rebuild();
    QPointer<McpConnectionBody> self(this);
    (void)startServer(self, _container.notifier(mcpServerProvider), [self] {
        // No test of self here: startServer() has just checked the same body before calling.
        self->_starting = false;
        self->rebuild();
    });
}

// Runs on provider changes and from toggleHost() and start(). It clears both layouts, copies the
// present state out of the providers and builds the dialog from top to bottom: banner, autostart,
// apps, connection details, buttons. What it shows is a snapshot, so a new piece of state needs a
// watch or a direct call to rebuild() to appear.
void McpConnectionBody::rebuild() {
    // The old widgets may be the sender of the click that led here, so they go once it returns.
    for (QVBoxLayout* layout : {_content, _buttons}) {
        // takeAt() hands over the item, so it is deleted here, while its widget belongs to the
        // parent and is dealt with separately. Hiding makes the old widget vanish at once, though
        // its deletion waits for the event loop. Only direct widgets are cleaned up: a bare layout
        // added to _content would leave its widgets behind, so each section must be wrapped in a
        // widget.
        while (QLayoutItem* item = layout->takeAt(0)) {
            if (QWidget* widget = item->widget()) {
                widget->hide();
                widget->deleteLater();
            }
            delete item;
        }
    }
    QWidget* host = _content->parentWidget();
    const TessarynPalette palette = _container.read(tessarynPaletteProvider);
    const McpServerStatus server = _container.read(mcpServerProvider);
    const McpConnectorsState connectors = _container.read(mcpConnectorsProvider);
    const McpConnectorEnvironment environment = _container.read(mcpConnectorEnvironmentProvider);
    const bool autoStart = _container.read(appPreferencesProvider).mcpAutoStart;
    const McpLaunch display = mcpDisplayLaunch(environment);
    styleThinScrollBar(*_scroll->verticalScrollBar(), palette);

    // Status banner.
    auto* banner = new QWidget(host);
    banner->setObjectName(QStringLiteral("banner"));
    auto* bannerLayout = new QVBoxLayout(banner);
    QString title;
    QString body;
    uint32_t tone;
    // Running wins over any message. When not running, a message means that a start failed, and
    // its absence that the connection is simply off. Each branch must set tone, which has no
    // initial value.
    if (server.running) {
        tone = palette.green;
        title = localized(QStringLiteral("Connection is on"));
        body =
            appCopy(localized(QStringLiteral("Apps set up below can read and edit Tessaryn while it is open. Nothing "
                                             "outside this computer can connect.")));
    } else if (!server.message) {
        tone = palette.textMuted;
        title = localized(QStringLiteral("Connection is off"));
        body = appCopy(localized(QStringLiteral(
            "Start it so AI apps can reach Tessaryn. Apps you have set up stay set up and reconnect on their own.")));
    } else {
        tone = palette.red;
        title = localized(QStringLiteral("Could not start"));
        body = localized(QStringLiteral("The connection failed to start: %@."), {q(*server.message)});
    }
    auto* bannerTitle = text(QStringLiteral("\u25CF ") + title, tone, banner);
    bannerTitle->setObjectName(QStringLiteral("bannerTitle"));
    bannerLayout->addWidget(bannerTitle);
    bannerLayout->addWidget(text(body, palette.textSecondary, banner));
    // Independent of the text chosen above: the port notice can go with either the off or the
    // failed banner, but never with a running server.
    if (!server.running && server.takenPort) {
        auto* taken = text(localized(QStringLiteral("Another program is using port %@: quit it, then press Start. "
                                                    "Apps set up below send it nothing."),
                                     {QString::number(*server.takenPort)}),
                           palette.textSecondary, banner);
        taken->setObjectName(QStringLiteral("bannerPortTaken"));
        bannerLayout->addWidget(taken);
    }
    // Shows just host and port; the full address is in the details card further down. QUrl::port()
    // gives -1 when no port is named, so the server's address must carry one.
    if (server.running && server.url) {
        const QUrl url(q(*server.url));
        auto* address = text(url.host() + QStringLiteral(":") + QString::number(url.port()), palette.textMuted, banner);
        address->setObjectName(QStringLiteral("bannerAddress"));
        bannerLayout->addWidget(address);
    }
    _content->addWidget(banner);

    // Autostart.
    auto* launchRow = new QWidget(host);
    auto* launchLayout = new QHBoxLayout(launchRow);
    auto* launchText = new QVBoxLayout();
    launchText->addWidget(text(localized(QStringLiteral("Start on launch")), palette.textPrimary, launchRow));
    launchText->addWidget(text(appCopy(localized(QStringLiteral("Turn the connection on each time Tessaryn opens."))),
                               palette.textMuted, launchRow));
    launchLayout->addLayout(launchText, 1);
    ProviderContainer* container = &_container;
    // The switch starts from the stored preference. A flip goes to the preferences notifier, and
    // the watch on that provider rebuilds this row with the new value.
    auto* toggle = new TessarynSwitch(
        _container, autoStart,
        [container](bool on) { (void)container->notifier(appPreferencesProvider).setMcpAutoStart(on); }, launchRow);
    toggle->setObjectName(QStringLiteral("autoStart"));
    launchLayout->addWidget(toggle, 0, Qt::AlignVCenter);
    _content->addWidget(launchRow);

    _content->addWidget(text(localized(QStringLiteral("Connect an app")).toUpper(), palette.textMuted, host));

    // Clients.
    if (environment.home && !environment.nodePath) {
        auto* notice = new QFrame(host);
        notice->setObjectName(QStringLiteral("nodeMissing"));
        notice->setStyleSheet(QStringLiteral("QFrame#nodeMissing { border: 1px solid %1; border-radius: 6px; }")
                                  .arg(colorName(palette.yellow)));
        auto* noticeLayout = new QVBoxLayout(notice);
        noticeLayout->addWidget(text(localized(QStringLiteral("Node.js was not found")), palette.yellow, notice));
        noticeLayout->addWidget(
            text(localized(QStringLiteral("The connector runs on Node.js 18 or later. Install it, "
                                          "then reopen this window to set up apps with one click.")),
                 palette.textSecondary, notice));
        noticeLayout->addWidget(linkButton(localized(QStringLiteral("Get Node.js")), kNodeUrl, palette, notice), 0,
                                Qt::AlignLeft);
        _content->addWidget(notice);
    }
    for (const McpConnectorHost clientHost : kMcpConnectorHosts) {
        const int index = indexOf(clientHost);
        if (index > 0) {
            auto* divider = new QFrame(host);
            divider->setFrameShape(QFrame::HLine);
            divider->setStyleSheet(QStringLiteral("color: %1;").arg(colorName(palette.border)));
            _content->addWidget(divider);
        }
        // A host with no entry gets a null status. For an app other than ChatGPT that means the
        // Unavailable chip, no action button and no file path, but still the manual snippet when
        // the row is open.
        const auto statusIt = connectors.statuses.find(clientHost);
        const McpConnectorStatus* status = statusIt == connectors.statuses.end() ? nullptr : &statusIt->second;
        const auto noticeIt = connectors.notices.find(clientHost);
        const bool open = _expanded == clientHost;

        auto* header = new ClickableRow([this, clientHost] { toggleHost(clientHost); }, host);
        header->setObjectName(QStringLiteral("hostRow.%1").arg(index));
        auto* headerLayout = new QHBoxLayout(header);
        auto* tile = text(badge(clientHost), palette.textPrimary, header, false);
        tile->setAlignment(Qt::AlignCenter);
        tile->setFixedSize(32, 32);
        // Replaces the style sheet that text() set, so the colour has to be given again.
        tile->setStyleSheet(QStringLiteral("background: %1; color: %2; border-radius: 6px; font-weight: 600;")
                                .arg(colorName(palette.surfaceAlt), colorName(palette.textPrimary)));
        headerLayout->addWidget(tile);
        auto* names = new QVBoxLayout();
        names->addWidget(text(q(mcpConnectorHostLabel(clientHost)), palette.textPrimary, header, false));
        names->addWidget(text(subtitle(clientHost), palette.textMuted, header, false));
        headerLayout->addLayout(names, 1);
        const Chip chip = chipFor(clientHost, status, palette);
        auto* chipLabel = text(chip.icon + chip.text, chip.tone, header, false);
        chipLabel->setObjectName(QStringLiteral("chip.%1").arg(index));
        headerLayout->addWidget(chipLabel);

        // The null test must stand before the state is read. An unreadable file gets no button,
        // since it is left untouched and the user has to follow the manual setup.
        if (clientHost != McpConnectorHost::chatGpt && status && status->state != McpInstallState::unreadable) {
            TessarynPressable* button = actionButton(_container, clientHost, status->state, connectors,
                                                     environment.launch().has_value(), header);
            button->setObjectName(QStringLiteral("action.%1").arg(index));
            headerLayout->addWidget(button, 0, Qt::AlignVCenter);
        }
        headerLayout->addWidget(
            text(open ? QStringLiteral("\u25B4") : QStringLiteral("\u25BE"), palette.textMuted, header, false));
        _content->addWidget(header);

        // A closed row ends here, so the code below builds details for one host at most, and names
        // like snippet, configPath and notice occur no more than once in the dialog.
        if (!open) continue;
        auto* details = new QWidget(host);
        details->setObjectName(QStringLiteral("details.%1").arg(index));
        auto* detailsLayout = new QVBoxLayout(details);
        if (clientHost == McpConnectorHost::chatGpt) {
            // The layouts have no parent until they are added, so the labels are given details as
            // theirs directly. The captures are references, so step must not be kept beyond this
            // block.
            const auto step = [&](int number, const QString& line, const std::optional<QString>& code) {
                auto* row = new QHBoxLayout();
                row->addWidget(text(QString::number(number), palette.textMuted, details, false), 0, Qt::AlignTop);
                auto* column = new QVBoxLayout();
                column->addWidget(text(line, palette.textSecondary, details));
                if (code) column->addWidget(codeBlock(_container, *code, palette, details));
                row->addLayout(column, 1);
                detailsLayout->addLayout(row);
            };
            step(1,
                 localized(QStringLiteral("ChatGPT cannot reach this computer directly. In OpenAI Platform, create a "
                                          "tunnel and download tunnel-client.")),
                 std::nullopt);
            step(2, QStringLiteral("Pass this when you create the profile:"),
                 q(mcpManualSnippet(McpConnectorHost::chatGpt, display)));
            step(3,
                 localized(QStringLiteral("Keep tunnel-client run --profile %@ running while you use ChatGPT."),
                           {QStringLiteral("vireldeck")}),
                 std::nullopt);
            step(4,
                 localized(
                     QStringLiteral("In ChatGPT developer mode, create an app and choose Tunnel as its connection.")),
                 std::nullopt);
            detailsLayout->addWidget(linkButton(localized(QStringLiteral("Open the Secure MCP Tunnel guide")),
                                                kTunnelGuideUrl, palette, details),
                                     0, Qt::AlignLeft);
        } else {
            detailsLayout->addWidget(
                text(localized(QStringLiteral("Install adds a \"%@\" server to this file and changes nothing else in "
                                              "it. The first edit keeps a backup beside it."),
                               {QStringLiteral("vireldeck")}),
                     palette.textSecondary, details));
            if (status) {
                auto* path = text(q(status->configPath), palette.textMuted, details);
                path->setObjectName(QStringLiteral("configPath"));
                path->setFont(QFont(monospace()));
                path->setTextInteractionFlags(Qt::TextSelectableByMouse);
                detailsLayout->addWidget(path);
                if (status->state == McpInstallState::stale) {
                    detailsLayout->addWidget(
                        text(appCopy(localized(QStringLiteral("It currently launches %@. Update points it at the "
                                                              "connector this version of Tessaryn installs."),
                                               {q(status->detail.value_or(""))})),
                             palette.yellow, details));
                }
                if (status->state == McpInstallState::unreadable) {
                    detailsLayout->addWidget(
                        text(appCopy(localized(QStringLiteral("Tessaryn cannot read this file in a form it can edit "
                                                              "safely, so it is left untouched. Use the manual setup "
                                                              "below."))),
                             palette.red, details));
                }
            }
            // A message for a closed row stays undrawn; opening the row rebuilds the dialog and
            // shows it if connectors.notices still has it.
            if (noticeIt != connectors.notices.end()) {
                auto* notice = text(appCopy(q(noticeIt->second.message)),
                                    noticeIt->second.isError ? palette.red : palette.green, details);
                notice->setObjectName(QStringLiteral("notice"));
                detailsLayout->addWidget(notice);
            }
            detailsLayout->addWidget(text(leadIn(clientHost), palette.textSecondary, details));
            // Built from display, so there is a snippet to copy even when no launch command exists
            // and Install is locked.
            detailsLayout->addWidget(codeBlock(_container, q(mcpManualSnippet(clientHost, display)), palette, details));
        }
        _content->addWidget(details);
    }

    // Connection details.
    if (server.running) {
        auto* card = new QFrame(host);
        card->setObjectName(QStringLiteral("connectionDetails"));
        card->setStyleSheet(QStringLiteral("QFrame#connectionDetails { border: 1px solid %1; border-radius: 8px; }")
                                .arg(colorName(palette.border)));
        auto* cardLayout = new QVBoxLayout(card);
        cardLayout->addWidget(text(localized(QStringLiteral("Connection details")), palette.textPrimary, card));
        // shown and copied are separate so that a field can display one thing and copy another, as
        // the token does.
        const auto field = [&](const QString& label, const QString& shown, const QString& copied) {
            auto* row = new QHBoxLayout();
            row->addWidget(text(label, palette.textMuted, card, false));
            auto* value = new QLabel(card);
            // The font has to be set before the text is cut, because elidedText() measures with
            // the label's own metrics; otherwise the 340 pixel limit would be applied to the
            // widths of another font.
            value->setFont(QFont(monospace()));
            value->setObjectName(QStringLiteral("field.") + label);
            value->setText(value->fontMetrics().elidedText(shown, Qt::ElideRight, 340));
            value->setToolTip(label == QStringLiteral("URL") ? shown : QString());
            row->addWidget(value, 1);
            copyButton(_container, row, localized(QStringLiteral("Copy %@"), {label}), copied, card);
            cardLayout->addLayout(row);
        };
        const QString url = q(server.url.value_or(""));
        const QString token = q(server.token.value_or(""));
        field(localized(QStringLiteral("URL")), url, url);
        // One bullet for each character, so a token of 20 characters shows as 20 bullets, cut with
        // an ellipsis if wider than 340 pixels. The token itself goes only to the copy button.
        field(localized(QStringLiteral("Token")), QString(token.size(), QChar(0x2022)), token);
        const QString endpoint =
            environment.home ? q(McpEndpointFile::pathIn(*environment.home)) : QStringLiteral("~/.vireldeck/mcp.json");
        cardLayout->addWidget(text(localized(QStringLiteral("The token changes every time the connection starts. "
                                                            "Installed apps read it from %@ on their own - paste it "
                                                            "only into a client you wrote yourself."),
                                             {endpoint}),
                                   palette.textMuted, card));
        _content->addWidget(card);
    }
    // Takes up spare height so the sections stay at the top. It is an item without a widget, which
    // the clearing loop above allows for.
    _content->addStretch(1);

    // Buttons.
    auto* row = new QWidget(_buttons->parentWidget());
    auto* rowLayout = new QHBoxLayout(row);
    rowLayout->setContentsMargins(0, 0, 0, 0);
    TessarynPressable* secondary;
    TessarynPressable* primary;
    if (server.running) {
        secondary = makeTessarynDialogButton(
            _container, localized(QStringLiteral("Stop")),
            [container] { (void)container->notifier(mcpServerProvider).stop(); }, false, false, std::nullopt, row);
        secondary->setObjectName(QStringLiteral("button.stop"));
        // The factory's result is held as the base type, and setLive() is reached through the
        // secondary button type; if the cast gives null, the button is left as it came.
        if (auto* stop = qobject_cast<TessarynSecondaryButton*>(secondary)) stop->setLive(true);
        primary = makeTessarynDialogButton(_container, localized(QStringLiteral("Done")), _close, true, false,
                                           std::nullopt, row);
        primary->setObjectName(QStringLiteral("button.done"));
    } else {
        secondary = makeTessarynDialogButton(_container, localized(QStringLiteral("Close")), _close, false, false,
                                             std::nullopt, row);
        secondary->setObjectName(QStringLiteral("button.close"));
        primary = makeTessarynDialogButton(
            _container, localized(QStringLiteral("Start")), [this] { start(); }, true, _starting, std::nullopt, row);
        primary->setObjectName(QStringLiteral("button.start"));
    }
    // Ignored drops each button's own preferred width, and equal stretch then splits the row
    // evenly, whatever the length of the two labels.
    for (TessarynPressable* button : {secondary, primary}) {
        button->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Fixed);
        rowLayout->addWidget(button, 1);
    }
    _buttons->addWidget(row);
}

OverlayRoute* showMcpConnectionDialog(QWidget* context, ProviderContainer& container) {
    container.notifier(mcpConnectorsProvider).refresh();
    TessarynDialogOptions options;
    options.width = 540;
    options.barrierDismissible = true;
    return showTessarynDialog(
        context, container, localized(QStringLiteral("AI Connection")),
        [&container](OverlayRoute& route) -> QWidget* {
            // The body only gets a function to call and knows nothing of the route. The weak
            // pointer turns a late call, after the route has been destroyed, into nothing.
            QPointer<OverlayRoute> shown(&route);
            return new McpConnectionBody(container, [shown] {
                if (shown) shown->pop();
            });
        },
        std::move(options), [](std::optional<QVariant>) {});
}

}  // namespace vd
