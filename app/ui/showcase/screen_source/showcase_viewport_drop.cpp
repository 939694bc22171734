/*
 * Turns files dropped on the viewport into a single outcome: a project to open, a new app icon,
 * media on one or two screens, or a refusal notice. The drop widget passes the paths to a
 * coroutine, which reads the device and fold state, has a pure function plan the drop, and then
 * carries the plan out. The coroutine may wait twice, for a picture's size and for the commit, so
 * it checks after the first wait that its result is still wanted. The widget also shows a hover
 * overlay and stops taking drops during an export. Project files go through a static slot that
 * another object fills.
 */
#include "ui/showcase/screen_source/showcase_viewport_drop.h"

#include "core/l10n/localized.h"
#include "core/theme/app_theme_notifier.h"
#include "core/theme/tessaryn_design_tokens.h"
#include "framework/widgets_binding/widget_binding.h"
#include "services/export/state/showcase_export_notifier.h"
#include "services/showcase/media/showcase_screen_media.h"
#include "state/showcase/edit_scope/showcase_edit_commits.h"
#include "state/showcase/scene/showcase_scene_providers.h"
#include "state/showcase/workspace/showcase_workspace_notifier.h"
#include "ui/file_panels/sandboxed_file_picker.h"
#include "ui/showcase/screen_source/showcase_dashed_outline.h"
#include "ui/showcase/screen_source/showcase_screen_media_commit.h"
#include "ui/showcase/screen_source/showcase_screen_media_providers.h"
#include "ui/showcase/screen_source/showcase_source_glyphs.h"
#include "ui/widgets/tessaryn_notice_controller.h"

#include <QFontMetricsF>
#include <QPainter>
#include <QPainterPath>
#include <QPointer>

namespace vd {

namespace {

// Written without a dot, as it is compared with what showcaseExtensionOf returns; the same
// constant also goes into the set of accepted extensions.
constexpr const char* kProjectExtension = "vireldeck";

// Says nothing about whether the device can play the file, which lets the planner tell an
// unplayable video from a picture.
bool isVideoExtension(const std::string& extension) {
    return showcaseScreenVideoExtensions().count(extension) > 0;
}

// Shared by two paths: the well's own refusal, and a drop the well let through but whose plan came
// out empty.
void showDropRefused() {
    showTessarynNotice(localized(QStringLiteral("Drop a picture or a video to put it on the screen.")),
                       NoticeKind::warning);
}

// The hover overlay: a veil with a dashed accent outline and a card inviting the drop.
class ViewportDropOverlay : public QWidget {
  public:
    // Mouse events pass through to the viewport beneath. The palette is copied on each change
    // because paintEvent reads the stored copy, not the provider.
    ViewportDropOverlay(ProviderContainer& providers, QWidget* parent) : QWidget(parent) {
        setObjectName(QStringLiteral("showcase-viewport-drop-overlay"));
        setAttribute(Qt::WA_TransparentForMouseEvents);
        watchProvider(*this, providers, tessarynPaletteProvider, [this](const TessarynPalette& palette) {
            _palette = palette;
            update();
        });
    }

  protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        // Inset by 12 on each side, so the veil and its outline stay clear of the viewport's edge.
        const QRectF area = QRectF(rect()).adjusted(12, 12, -12, -12);
        QColor veil = QColor::fromRgba(_palette.surface);
        veil.setAlphaF(0.55);
        painter.setPen(Qt::NoPen);
        painter.setBrush(veil);
        painter.drawRoundedRect(area, 12, 12);
        const QColor accent = QColor::fromRgba(_palette.accent);
        paintShowcaseDashedOutline(painter, area, accent, 12, 2);

        QFont font = painter.font();
        font.setPixelSize(13);
        font.setWeight(QFont::DemiBold);
        const QString text = localized(QStringLiteral("Drop to put it on the screen"));
        const double textWidth = QFontMetricsF(font).horizontalAdvance(text);
        // Width is left padding 18, glyph 18, gap 10, the text, and right padding 18; a text 200
        // wide gives a card of 264 by 44. The glyph and text positions below repeat these numbers,
        // so change them together.
        const QSizeF card(18 + 18 + 10 + textWidth + 18, 12 + 20 + 12);
        const QRectF box(area.center() - QPointF(card.width() / 2, card.height() / 2), card);
        painter.setBrush(QColor::fromRgba(_palette.backgroundRaised));
        painter.setPen(QPen(QColor::fromRgba(_palette.border), 1));
        painter.drawRoundedRect(box, 12, 12);
        paintShowcaseSourceGlyph(painter, QRectF(box.left() + 18, box.top() + 12, 18, 20),
                                 ShowcaseSourceGlyph::deviceScreen, 18, accent);
        painter.setFont(font);
        painter.setPen(QColor::fromRgba(_palette.textPrimary));
        // The 2 extra pixels are slack, so that rounding of the measured width doesn't cut the
        // last letter.
        painter.drawText(QRectF(box.left() + 18 + 18 + 10, box.top() + 12, textWidth + 2, 20),
                         Qt::AlignVCenter | Qt::AlignLeft, text);
    }

  private:
    TessarynPalette _palette;
};

}  // namespace

// Each medium is applied to the result of the one before, so two screens end up in one timeline
// and can be committed as one edit. The timeline passed in stays unchanged.
ShowcaseTimeline ShowcaseViewportDropPlan::apply(const ShowcaseTimeline& timeline) const {
    ShowcaseTimeline next = timeline;
    for (const ShowcasePlannedMedium& medium : media)
        next = showcaseWithScreenMedia(next, medium.kind, medium.path, medium.slot);
    return next;
}

// A function-local static, so the whole process shares one slot, created on first use.
std::optional<ShowcaseProjectDrop::Handler>& ShowcaseProjectDrop::handler() {
    static std::optional<Handler> slot;
    return slot;
}

const void*& ShowcaseProjectDrop::owner() {
    static const void* current = nullptr;
    return current;
}

// Replaces whatever was there without asking the earlier owner. The parameter hides the function
// of the same name, hence the qualified call.
void ShowcaseProjectDrop::install(const void* owner, Handler opener) {
    ShowcaseProjectDrop::owner() = owner;
    handler() = std::move(opener);
}

// The check matters when owners overlap: if A installs, then B installs, then A uninstalls, the
// slot still belongs to B and is left alone.
void ShowcaseProjectDrop::uninstall(const void* owner) {
    if (ShowcaseProjectDrop::owner() != owner) return;
    ShowcaseProjectDrop::owner() = nullptr;
    handler().reset();
}

// An engaged slot holding an empty function also counts as no handler, since calling it would
// throw.
bool ShowcaseProjectDrop::open(const std::string& path) {
    std::optional<Handler>& slot = handler();
    if (!slot || !*slot) return false;
    (*slot)(path);
    return true;
}

// Video extensions join only when this device can play them, so the accepted set may differ
// between devices.
std::set<std::string> showcaseViewportDropExtensions() {
    std::set<std::string> extensions = showcaseScreenPictureExtensions();
    if (showcaseCanPlayScreenVideo())
        extensions.insert(showcaseScreenVideoExtensions().begin(), showcaseScreenVideoExtensions().end());
    extensions.insert(kProjectExtension);
    return extensions;
}

// Works from its arguments alone, reading no provider or file, so the same input gives the same
// plan. Files of other types are passed over without a word; if nothing usable remains, the empty
// plan counts as refused.
ShowcaseViewportDropPlan planShowcaseViewportDrop(const std::vector<std::string>& paths, bool open, bool hasCover,
                                                  bool canPlayVideo) {
    ShowcaseViewportDropPlan plan;
    // A separate first pass, so a project wins wherever it stands in the list. With a picture
    // first and a project second, the project is opened and the picture ignored; of several
    // projects the first is taken.
    for (const std::string& path : paths) {
        if (showcaseExtensionOf(path) == kProjectExtension) {
            plan.projectPath = path;
            return plan;
        }
    }
    std::vector<std::pair<ShowcaseScreenKind, std::string>> kept;
    for (const std::string& path : paths) {
        const std::string extension = showcaseExtensionOf(path);
        if (isVideoExtension(extension)) {
            // A video the device cannot play is skipped, never taken for a picture.
            if (canPlayVideo) kept.emplace_back(ShowcaseScreenKind::video, path);
        } else if (showcaseScreenPictureExtensions().count(extension)) {
            kept.emplace_back(ShowcaseScreenKind::picture, path);
        }
    }
    if (kept.empty()) return plan;
    if (!hasCover || kept.size() == 1) {
        // One file goes to the screen in view: the outer one when a device with a cover is folded,
        // otherwise the main one.
        const ShowcaseScreenSlot slot = !hasCover || open ? ShowcaseScreenSlot::main : ShowcaseScreenSlot::outer;
        plan.media.push_back({kept[0].first, kept[0].second, slot});
        // Counts usable files only: one picture dropped with a text file is not truncated, two
        // pictures on a one-screen device are.
        plan.truncated = kept.size() > 1;
        return plan;
    }
    // With two or more files the fold state no longer matters: the first goes outside, the second
    // inside. Three pictures a, b and c give a outer, b main, and truncated set for c.
    plan.media.push_back({kept[0].first, kept[0].second, ShowcaseScreenSlot::outer});
    plan.media.push_back({kept[1].first, kept[1].second, ShowcaseScreenSlot::main});
    plan.truncated = kept.size() > 2;
    return plan;
}

// The paths are taken by value because the coroutine can outlive the caller's list. The providers
// are held by reference and must live until it ends.
Task<void> applyShowcaseViewportDrop(ProviderContainer& providers, QObject* context, std::vector<std::string> paths) {
    // A guarded pointer, as the context may be destroyed while the picture's size is being read.
    QPointer<QObject> alive(context);
    paths = SandboxedFilePicker::bookmarkDroppedPaths(paths);
    const std::optional<ShowcaseTimeline> timeline = providers.read(showcaseTimelineProvider);
    const int64_t playhead = providers.read(showcaseWorkspaceProvider).playheadMs;
    const bool hasCover = providers.read(showcaseHasCoverScreenProvider);
    // An angle of exactly 90 degrees counts as open, and so does having no timeline. The fold is
    // sampled at the playhead, so the same drop can land on another screen at another time.
    const bool open =
        !timeline || ShowcaseFoldKey::sample(timeline->fold, static_cast<double>(playhead)).angleDeg() >= 90.0;
    const ShowcaseViewportDropPlan plan = planShowcaseViewportDrop(paths, open, hasCover, showcaseCanPlayScreenVideo());

    if (plan.projectPath) {
        ShowcaseProjectDrop::open(*plan.projectPath);
        co_return;
    }
    if (plan.refused()) {
        showDropRefused();
        co_return;
    }
    const std::string deviceId = timeline ? showcaseDeviceIdForEdition(timeline->settings.deviceId) : std::string{};
    // Only a picture dropped alone can be an icon: of several pictures on a one-screen device the
    // first goes on the screen, and the user hears that the others were left out.
    const bool mayBeIcon = plan.media.size() == 1 && !plan.truncated &&
                           plan.media[0].kind == ShowcaseScreenKind::picture && deviceId != "macbook_pro";
    // While the picture may still become the icon, the choice covers both screens; otherwise it
    // covers just the slots the plan fills.
    std::vector<ShowcaseScreenSlot> screens{ShowcaseScreenSlot::main, ShowcaseScreenSlot::outer};
    if (!mayBeIcon) {
        screens.clear();
        for (const ShowcasePlannedMedium& medium : plan.media) screens.push_back(medium.slot);
    }
    const ShowcaseScreenChoice choice(providers, std::move(screens));
    if (mayBeIcon) {
        const std::string path = plan.media[0].path;
        ShowcaseImageSizeRead read = providers.read(showcaseImageSizeReadProvider);
        // The callable and its task are named locals, so both stay alive in the coroutine frame
        // across the wait.
        Task<std::optional<QSize>> reading = read(path);
        const std::optional<QSize> size = co_await reading;
        // After the wait the viewport may be gone or this choice no longer the latest; then the
        // drop ends with no edit and no notice.
        if (!alive || !choice.isLatest()) co_return;
        // A size that could not be read is not treated as an icon; the file goes on as an ordinary
        // screen picture.
        if (size && showcaseLooksLikeAppIcon(size->width(), size->height())) {
            providers.notifier(showcaseRecentMediaProvider).add(ShowcaseRecentKind::icon, path);
            commitShowcaseEdit(
                providers, context, [&path](const ShowcaseTimeline& t) { return showcaseWithAppIconMedia(t, path); },
                localized(QStringLiteral("Your icon")).toStdString());
            co_return;
        }
    }
    for (const ShowcasePlannedMedium& medium : plan.media)
        providers.notifier(showcaseRecentMediaProvider).add(ShowcaseRecentKind::screen, medium.path);
    // Read before the commit is awaited, so the notice below is worded for the device as it was
    // when the files were placed.
    const bool coverNow = providers.read(showcaseHasCoverScreenProvider);
    // The first picture in plan order, so a video followed by a picture gives the picture; it
    // stays empty when the plan holds only videos.
    std::optional<std::string> picturePath;
    for (const ShowcasePlannedMedium& medium : plan.media) {
        if (medium.kind != ShowcaseScreenKind::picture) continue;
        picturePath = medium.path;
        break;
    }
    // The lambda holds its own copy of the plan and applies it to the timeline it is handed, not
    // to the one read at the start.
    Task<void> committing = commitShowcaseScreenMedia(
        providers, context, choice, [plan](const ShowcaseTimeline& t) { return plan.apply(t); }, picturePath);
    co_await committing;
    if (!plan.truncated) co_return;
    showTessarynNotice(coverNow
                           ? localized(QStringLiteral("This device has two screens - the first two files were used."))
                           : localized(QStringLiteral("One screen on this device - the first file was used.")),
                       NoticeKind::info);
}

// The well gets no limit on the number of files, because the plan makes the cut itself and the
// user is then told about it. The accepted extensions are worked out once, here.
ShowcaseViewportDrop::ShowcaseViewportDrop(ProviderContainer& providers, QWidget* child, QWidget* parent)
    : ShowcaseFileDropWell(Options{.extensions = showcaseViewportDropExtensions(),
                                   .onFiles =
                                       [this](const std::vector<std::string>& paths) {
                                           // The drop's own edit scope; it outlives the call only as a guard.
                                           (void)applyShowcaseViewportDrop(_providers, this, paths);
                                       },
                                   .onRefused = showDropRefused,
                                   .maxFiles = std::nullopt,
                                   .enabled = true},
                           parent),
      _providers(providers) {
    setObjectName(QStringLiteral("showcase-viewport-drop"));
    setContent(child);
    _overlay = new ViewportDropOverlay(providers, this);
    _overlay->hide();
    // The overlay is in no layout, so its geometry is set before it shows, and it is raised to lie
    // above the content.
    setOnHoverChanged([this](bool hovering) {
        _overlay->setGeometry(rect());
        _overlay->setVisible(hovering);
        if (hovering) _overlay->raise();
    });
    // Every phase other than idle counts as busy, not just the rendering itself.
    watchProvider(*this, providers,
                  select(showcaseExportProvider,
                         [](const ShowcaseExportState& s) { return s.phase != ShowcaseExportPhase::idle; }),
                  [this](bool busy) {
                      setEnabledForDrops(!busy);
                      // Claimed only when none is held, so a repeated busy signal cannot take a
                      // second claim that nobody would release.
                      if (busy && !_exportClaim) _exportClaim = ModalDropScope::claim();
                      if (!busy && _exportClaim) {
                          ModalDropScope::release(_exportClaim);
                          _exportClaim = nullptr;
                      }
                  });
}

// Covers a viewport destroyed during an export, when the return to idle would no longer reach it
// to give the claim back.
ShowcaseViewportDrop::~ShowcaseViewportDrop() {
    if (_exportClaim) ModalDropScope::release(_exportClaim);
}

void ShowcaseViewportDrop::resizeEvent(QResizeEvent* event) {
    ShowcaseFileDropWell::resizeEvent(event);
    // The overlay is null until the constructor has made it. Resizing it here keeps it covering
    // the viewport if the size changes during a hover.
    if (_overlay) _overlay->setGeometry(rect());
}

// Put the returned widget in the layout in place of the child. With a null parent the caller owns
// it.
QWidget* wrapInShowcaseViewportDrop(ProviderContainer& providers, QWidget* child, QWidget* parent) {
    return new ShowcaseViewportDrop(providers, child, parent);
}

}  // namespace vd
