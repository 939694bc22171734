/*
 * Shows the keyframe timeline with its lanes, playhead and transport bar, and turns pointer
 * gestures into edits. Provider changes drive the drawing: timeline, folds, palette and zoom go
 * through rebuild(), the selection through layoutItems(), and playhead, playing and loop through
 * updateTransport(). Input goes the other way: handlers write to the providers or commit an edit,
 * and the watchers bring the result back to the screen. Drags share the snapshot _gestureTimeline
 * from start to end; a key drag only shifts drawn positions until release, while dragging the end
 * edge writes the timeline at each step.
 */
#include "ui/showcase/timeline/showcase_timeline_view.h"

#include "core/l10n/localized.h"
#include "core/theme/app_theme_notifier.h"
#include "core/theme/tessaryn_palette.h"
#include "framework/providers/provider_container.h"
#include "framework/providers/selection.h"
#include "framework/widgets_binding/widget_binding.h"
#include "services/showcase/editing/showcase_timeline_edits.h"
#include "state/showcase/edit_scope/showcase_edit_commits.h"
#include "state/showcase/scene/showcase_scene_providers.h"
#include "state/showcase/workspace/showcase_workspace_notifier.h"
#include "state/studio/appicon_studio_controller.h"
#include "ui/showcase/timeline/showcase_play_button.h"
#include "ui/showcase/timeline/showcase_timeline_handle.h"
#include "ui/showcase/timeline/showcase_timeline_tracks.h"
#include "ui/showcase/video_length/showcase_length_edit.h"
#include "ui/widgets/icon_glyph.h"
#include "ui/widgets/tessaryn_buttons.h"
#include "ui/widgets/tessaryn_notice_controller.h"
#include "ui/widgets/thin_scroll_bar.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QPointer>
#include <QScrollArea>
#include <QScrollBar>
#include <QVBoxLayout>
#include <QWheelEvent>

#include <algorithm>
#include <cmath>
#include <map>
#include <memory>
#include <set>

namespace vd {
namespace {

constexpr int kLabelColumnWidth = 104;
constexpr int kTransportHeight = 44;
// These limits are applied to wheel and trackpad zooming.
constexpr double kMinZoom = 0.25;
constexpr double kMaxZoom = 8;
// Pixels of trackpad travel that make up one zoom step.
constexpr double kPanZoomStep = 24;

QColor argb(uint32_t colour, double opacity = 1.0) {
    // fromRgba() keeps the colour's own alpha, which the QColor(QRgb) constructor would drop. The
    // opacity then scales it: alpha 0.5 at opacity 0.22 gives 0.11.
    QColor c = QColor::fromRgba(colour);
    c.setAlphaF(c.alphaF() * opacity);
    return c;
}

bool contains(const std::vector<ShowcaseKeyRef>& refs, const ShowcaseKeyRef& ref) {
    return std::find(refs.begin(), refs.end(), ref) != refs.end();
}

bool zoomKeyHeld(Qt::KeyboardModifiers modifiers) {
    // On macOS Qt reports Command as ControlModifier and Control as MetaModifier, so both work
    // there.
    return modifiers & (Qt::ControlModifier | Qt::MetaModifier | Qt::AltModifier);
}

QString timecode(double ms) {
    return QString::fromStdString(showcaseTimecode(ms));
}

QFont tabularFont(double pixelSize, bool bold = false) {
    QFont font;
    // Pixel sizes are whole numbers, so the 11.5 asked for by the time pill becomes 12.
    font.setPixelSize(static_cast<int>(std::lround(pixelSize)));
    font.setBold(bold);
    font.setStyleHint(QFont::Monospace, QFont::PreferDefault);
    return font;
}

// A small mark per lane: a ring, a dot, a bar, a square...
void paintLaneGlyph(QPainter& painter, const QRectF& box, ShowcaseTrackId track, const QColor& colour) {
    painter.setPen(QPen(colour, 1.3));
    painter.setBrush(Qt::NoBrush);
    // Half of the 1.3 px pen falls outside the outline it draws, so the shapes are inset to stay
    // within the box. In the labels' 13 px box, inner is 10 px square: the camera's bar becomes 10
    // × 6 and the device's 4 × 10.
    const QRectF inner = box.adjusted(1.5, 1.5, -1.5, -1.5);
    switch (track) {
        case ShowcaseTrackId::camera:
            painter.drawRoundedRect(inner.adjusted(0, 2, 0, -2), 2, 2);
            break;
        case ShowcaseTrackId::lens:
            painter.drawEllipse(inner);
            break;
        case ShowcaseTrackId::device:
            painter.drawRoundedRect(inner.adjusted(3, 0, -3, 0), 2, 2);
            break;
        case ShowcaseTrackId::icon:
            painter.drawRoundedRect(inner, 3, 3);
            break;
        case ShowcaseTrackId::backdrop:
            painter.drawRect(inner);
            break;
        case ShowcaseTrackId::fold:
            painter.drawLine(inner.bottomLeft(), inner.center());
            painter.drawLine(inner.center(), inner.bottomRight());
            break;
        case ShowcaseTrackId::blur:
            painter.drawEllipse(inner);
            painter.drawEllipse(inner.adjusted(3, 3, -3, -3));
            break;
    }
}

// Keys a lane shows as controls of their own. Qt weighs each control it paints against every
// sibling above it, so thousands of them froze the window for seconds; a lane of more keys is
// one control that draws them all and acts on the key nearest the pointer.
constexpr size_t kMostKeyControls = 256;

// The key is picked on the press, before the base class handles it, so tap, secondaryTap and
// dragStart can all ask pressedKey() for it. The index survives a reset() and holds until the next
// press.
class DenseKeyStrip : public ShowcaseTimelineHandle {
  public:
    using ShowcaseTimelineHandle::ShowcaseTimelineHandle;

    // Each key's x in the strip, ascending.
    void setKeyXs(std::vector<double> xs) { _xs = std::move(xs); }
    // The key nearest to where the pointer last went down.
    size_t pressedKey() const { return _pressed; }

  protected:
    void mousePressEvent(QMouseEvent* event) override {
        const double x = event->position().x();
        // lower_bound gives the first key at or right of the pointer, and the key before it wins
        // when it is strictly nearer. With keys at 10, 20 and 40 and a press at 27, the search
        // stops at 40, but 7 px beats 13 px, so the key at 20 is taken. Past the last key the last
        // one is taken. The list must not be empty, or the decrement would wrap around;
        // layoutItems() makes strips only for lanes with more than 256 keys.
        const auto after = std::lower_bound(_xs.begin(), _xs.end(), x);
        _pressed = static_cast<size_t>(after - _xs.begin());
        if (after == _xs.end() || (after != _xs.begin() && x - *(after - 1) < *after - x)) --_pressed;
        ShowcaseTimelineHandle::mousePressEvent(event);
    }

  private:
    std::vector<double> _xs;
    size_t _pressed = 0;
};

// A dense lane's keys as one tick per pixel column, the selected ones in the accent colour, over
// the bands of its segments.
void paintDenseKeys(QPainter& painter, const QRectF& box, const std::vector<double>& xs,
                    const std::vector<bool>& selected, const std::vector<QRectF>& bands, const TessarynPalette& palette) {
    painter.setPen(Qt::NoPen);
    painter.setBrush(argb(palette.isDark() ? palette.surfaceAlt : palette.surfaceAltDeep));
    for (const QRectF& band : bands) painter.drawRoundedRect(band, 8, 8);
    // Two passes put the selected ticks on top of the others. Each pass starts its column check
    // anew, so a selected key is still drawn when an unselected one has used the same pixel
    // column.
    for (const bool accent : {false, true}) {
        QVector<QLineF> ticks;
        double last = -1;
        for (size_t i = 0; i < xs.size(); ++i) {
            // Keys at 5.2, 5.9 and 6.1 give two ticks, at 5.2 and 6.1, which bounds the number of
            // lines by the width and not by the number of keys.
            if (selected[i] != accent || std::floor(xs[i]) == last) continue;
            last = std::floor(xs[i]);
            ticks.append(QLineF(xs[i], box.top() + 7, xs[i], box.bottom() - 7));
        }
        painter.setPen(QPen(argb(accent ? palette.accent : palette.textSecondary), 1.5));
        painter.drawLines(ticks);
    }
}

}  // namespace

// The painted part of the lane area: ruler ticks and lane fills. Taps and drags on it seek.
class ShowcaseTimelineView::Lanes : public QWidget {
  public:
    Lanes(ShowcaseTimelineView& view, QWidget* parent) : QWidget(parent), _view(view) {
        setObjectName(QStringLiteral("showcase-lane-area"));
    }

    void setLook(const ShowcaseTimelineGeometry& geometry, int lanes, const TessarynPalette& palette) {
        _geometry = geometry;
        _lanes = lanes;
        _palette = palette;
        update();
    }

  protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        // Ruler: a bar every step, a dot every quarter step, 9 px above the ruler's bottom.
        const int64_t step = _geometry.tickStepMs();
        const double y = kShowcaseRulerHeight - 9;
        painter.setPen(Qt::NoPen);
        // g counts quarter steps. With a step of 1000 ms and a duration of 2600 ms, marks fall at
        // 0, 250, 500 and so on up to 2500, with bars at 0, 1000 and 2000. The division is done in
        // double, so a step that four does not divide keeps its fraction. The loop ends only
        // because the step is positive.
        for (int64_t g = 0;; ++g) {
            const double t = static_cast<double>(g) * static_cast<double>(step) / 4.0;
            if (t > static_cast<double>(_geometry.durationMs)) break;
            const double x = _geometry.xOf(t);
            if (g % 4 == 0) {
                painter.setBrush(argb(_palette.textMuted));
                painter.drawRoundedRect(QRectF(x - 1, y - 3, 2, 6), 1, 1);
            } else {
                painter.setBrush(argb(_palette.textSubtle, 0.7));
                painter.drawEllipse(QPointF(x, y), 1.1, 1.1);
            }
        }
        const QColor laneColour = argb(_palette.isDark() ? _palette.surface : _palette.backgroundRaised);
        painter.setBrush(laneColour);
        for (int i = 0; i < _lanes; ++i)
            painter.drawRoundedRect(QRectF(0, showcaseLaneTop(i), width(), kShowcaseLaneHeight), 10, 10);
    }

    void mousePressEvent(QMouseEvent* event) override {
        const QPointF at = event->position();
        // The press falls into one of three zones: the ruler, a lane, or the space outside both,
        // where nothing happens. Keys and blocks are widgets of their own above this one, so a
        // press that arrives here hit an empty part of the lane, which is why it clears the
        // selection.
        const int lane = laneAt(at.y());
        if (at.y() < kShowcaseRulerHeight) {
            if (event->button() == Qt::LeftButton) {
                _scrubbing = true;
                _view.seekAt(at.x());
            }
            return;
        }
        if (lane < 0) return;
        if (event->button() == Qt::RightButton) {
            _view.openMenu(_view.laneMenuEntries(at.x()), event->globalPosition().toPoint());
            return;
        }
        if (event->button() == Qt::LeftButton) {
            _view._providers.notifier(showcaseWorkspaceProvider).clearSelection();
            _view.seekAt(at.x());
        }
    }
    void mouseMoveEvent(QMouseEvent* event) override {
        // The flag is set by a press on the ruler alone, so dragging across a lane does not move
        // the playhead after the first seek.
        if (_scrubbing) _view.seekAt(event->position().x());
    }
    void mouseReleaseEvent(QMouseEvent*) override { _scrubbing = false; }

  private:
    int laneAt(double y) const {
        // Each lane covers its top edge but not its bottom edge, and a y that lies in no lane
        // gives -1.
        for (int i = 0; i < _lanes; ++i) {
            const double top = showcaseLaneTop(i);
            if (y >= top && y < top + kShowcaseLaneHeight) return i;
        }
        return -1;
    }

    ShowcaseTimelineView& _view;
    ShowcaseTimelineGeometry _geometry;
    int _lanes = 0;
    TessarynPalette _palette;
    bool _scrubbing = false;
};

// Drawn above every control and ignoring the pointer: the playhead line and dot, the time pill
// and the start and end labels.
class ShowcaseTimelineView::Overlay : public QWidget {
  public:
    explicit Overlay(QWidget* parent) : QWidget(parent) {
        setAttribute(Qt::WA_TransparentForMouseEvents);
        setObjectName(QStringLiteral("showcase-time-pill"));
    }
    void setLook(const ShowcaseTimelineGeometry& geometry, int lanes, double playheadMs,
                 const TessarynPalette& palette) {
        _geometry = geometry;
        _lanes = lanes;
        _playheadMs = playheadMs;
        _palette = palette;
        update();
    }
    // The left edge of the time pill.
    double pillLeft() const {
        // The 80 px pill is centred on the playhead but kept inside the content. In a width of
        // 500, a playhead at 10 gives 0 instead of -30, and one at 490 gives 420 instead of 450.
        // The inner max keeps the upper bound from falling below the lower one, which std::clamp
        // does not allow, when the content is narrower than the pill.
        return std::clamp(_geometry.xOf(_playheadMs) - 40, 0.0, std::max(_geometry.width() - 80, 0.0));
    }
    // The start and end labels give way when the playhead is within 70 px of them, so the pill is
    // not drawn over them.
    bool startLabelShown() const { return _geometry.xOf(_playheadMs) - _geometry.xOf(0) > 70; }
    bool endLabelShown() const {
        return _geometry.xOf(static_cast<double>(_geometry.durationMs)) - _geometry.xOf(_playheadMs) > 70;
    }

  protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        const QFont small = tabularFont(11);
        painter.setFont(small);
        painter.setPen(argb(_palette.textMuted));
        const QFontMetricsF metrics(small);
        // Drawing text at a point places its baseline there, so the ascent is added to put the top
        // of the text at 4 px.
        if (startLabelShown()) painter.drawText(QPointF(_geometry.xOf(0), 4 + metrics.ascent()), timecode(0));
        if (endLabelShown()) {
            const QString end = timecode(static_cast<double>(_geometry.durationMs));
            painter.drawText(
                QPointF(_geometry.xOf(static_cast<double>(_geometry.durationMs)) - metrics.horizontalAdvance(end),
                        4 + metrics.ascent()),
                end);
        }
        const double x = _geometry.xOf(_playheadMs);
        const QColor accent = argb(_palette.accent);
        painter.setPen(Qt::NoPen);
        painter.setBrush(accent);
        // The line starts 1 px below the pill, which ends at 19, and runs down to the centre of
        // the dot: both come to the lanes' height plus 36. The dot's lower edge, at plus 40, is
        // the bottom of the content as layoutItems() sizes it.
        painter.drawRect(QRectF(x - 1, 20, 2, kShowcaseLanePitch * _lanes + 16));
        painter.drawEllipse(QRectF(x - 4, kShowcaseLanePitch * _lanes + 32, 8, 8));
        const QRectF pill(pillLeft(), 1, 80, 18);
        painter.setPen(QPen(argb(_palette.border), 1));
        painter.setBrush(argb(_palette.surface));
        painter.drawRoundedRect(pill, 9, 9);
        painter.setFont(tabularFont(11.5, true));
        painter.setPen(argb(_palette.textPrimary));
        painter.drawText(pill, Qt::AlignCenter, timecode(_playheadMs));
    }

  private:
    ShowcaseTimelineGeometry _geometry;
    int _lanes = 0;
    double _playheadMs = 0;
    TessarynPalette _palette;
};

ShowcaseTimelineView::ShowcaseTimelineView(ProviderContainer& providers, QWidget* parent)
    : QWidget(parent), _providers(providers) {
    setObjectName(QStringLiteral("showcase-timeline"));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);

    // Two scroll areas are nested. The outer one scrolls labels and lanes together vertically,
    // while the inner one scrolls the lanes alone horizontally, so the labels stay in view beside
    // them.
    _vScroll = new QScrollArea(this);
    _vScroll->setFrameShape(QFrame::NoFrame);
    _vScroll->setWidgetResizable(true);
    _vScroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    auto* body = new QWidget();
    auto* row = new QHBoxLayout(body);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(0);
    _labelColumn = new QWidget(body);
    _labelColumn->setFixedWidth(kLabelColumnWidth);
    row->addWidget(_labelColumn, 0, Qt::AlignTop);
    _hScroll = new QScrollArea(body);
    _hScroll->setFrameShape(QFrame::NoFrame);
    // fitLaneScroll() gives this area the full height of its content, so vertical scrolling is
    // left to the outer area.
    _hScroll->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    _hScroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    // The filter sees wheel events at the viewport before the scroll area acts on them, which lets
    // eventFilter() zoom instead of scroll.
    _hScroll->viewport()->installEventFilter(this);
    auto* holder = new QWidget();
    // Qt stacks later siblings above earlier ones, so the painted lanes are created first and stay
    // beneath the controls that layoutItems() adds.
    _lanes = new Lanes(*this, holder);
    _overlay = new Overlay(holder);
    _hScroll->setWidget(holder);
    row->addWidget(_hScroll, 1, Qt::AlignTop);
    _vScroll->setWidget(body);
    followThinScrollBar(*_vScroll->verticalScrollBar(), providers);
    followThinScrollBar(*_hScroll->horizontalScrollBar(), providers);
    column->addWidget(_vScroll, 1);

    auto* transport = new QWidget(this);
    transport->setObjectName(QStringLiteral("showcase-transport"));
    transport->setFixedHeight(kTransportHeight);
    auto* bar = new QHBoxLayout(transport);
    bar->setContentsMargins(12, 6, 12, 6);
    bar->setSpacing(4);
    _loop = new TessarynToolbarIconButton(providers, glyphs::close, localized("Loop"), [this]() {
        _providers.notifier(showcaseWorkspaceProvider).setLoop(!_providers.read(showcaseWorkspaceProvider).loop);
    });
    _loop->setObjectName(QStringLiteral("showcase-loop"));
    _loop->setGlyphBuilder([](QPainter& p, const QRectF& box, const QColor& colour) {
        const QRectF ring = QRectF(box.center() - QPointF(6, 4.5), QSizeF(12, 9));
        p.setPen(QPen(colour, 1.5, Qt::SolidLine, Qt::RoundCap));
        p.setBrush(Qt::NoBrush);
        p.drawRoundedRect(ring, 4.5, 4.5);
        p.setBrush(colour);
        p.setPen(Qt::NoPen);
        // The arrow head sits on the ring's top right corner, with its tip half a pixel beyond the
        // ring.
        QPainterPath head;
        head.moveTo(ring.right() - 4, ring.top() - 3);
        head.lineTo(ring.right() + 0.5, ring.top());
        head.lineTo(ring.right() - 4, ring.top() + 3);
        head.closeSubpath();
        p.drawPath(head);
        return true;
    });
    auto* zoomOutButton =
        new TessarynToolbarIconButton(providers, glyphs::close, localized("Zoom out"), [this]() { zoomOut(); });
    zoomOutButton->setObjectName(QStringLiteral("showcase-zoom-out"));
    zoomOutButton->setGlyphBuilder([](QPainter& p, const QRectF& box, const QColor& colour) {
        p.setPen(QPen(colour, 1.6, Qt::SolidLine, Qt::RoundCap));
        p.drawLine(box.center() - QPointF(5, 0), box.center() + QPointF(5, 0));
        return true;
    });
    auto* zoomInButton =
        new TessarynToolbarIconButton(providers, glyphs::close, localized("Zoom in"), [this]() { zoomIn(); });
    zoomInButton->setObjectName(QStringLiteral("showcase-zoom-in"));
    zoomInButton->setGlyphBuilder([](QPainter& p, const QRectF& box, const QColor& colour) {
        p.setPen(QPen(colour, 1.6, Qt::SolidLine, Qt::RoundCap));
        p.drawLine(box.center() - QPointF(5, 0), box.center() + QPointF(5, 0));
        p.drawLine(box.center() - QPointF(0, 5), box.center() + QPointF(0, 5));
        return true;
    });
    _time = new QLabel(transport);
    _time->setObjectName(QStringLiteral("showcase-timecode"));
    _time->setFont(tabularFont(12));
    _play = new ShowcasePlayButton(
        providers, [this]() { _providers.notifier(showcaseWorkspaceProvider).togglePlay(); }, transport);
    bar->addWidget(_loop);
    bar->addWidget(zoomOutButton);
    bar->addWidget(zoomInButton);
    bar->addSpacing(8);
    bar->addWidget(_time);
    bar->addStretch(1);
    bar->addWidget(_play);
    column->addWidget(transport);

    // Each watcher is tied to the smallest refresh that covers its change. The playhead moves
    // constantly during playback, so it must not lead to a new layout of the key controls.
    auto rebuildAll = [this](const auto&) { rebuild(); };
    watchProvider(*this, providers, showcaseTimelineProvider, rebuildAll);
    watchProvider(*this, providers, showcaseFoldsProvider, rebuildAll);
    watchProvider(*this, providers, tessarynPaletteProvider, [this](const auto&) {
        // The lane labels paint in the palette they were made with.
        rebuildLabels();
        rebuild();
    });
    watchProvider(*this, providers, select(showcaseWorkspaceProvider, &ShowcaseWorkspaceState::zoom), rebuildAll);
    watchProvider(*this, providers, select(showcaseWorkspaceProvider, &ShowcaseWorkspaceState::selection),
                  [this](const auto&) { layoutItems(); });
    watchProvider(*this, providers, select(showcaseWorkspaceProvider, &ShowcaseWorkspaceState::playheadMs),
                  [this](const auto&) { updateTransport(); });
    watchProvider(*this, providers, select(showcaseWorkspaceProvider, &ShowcaseWorkspaceState::playing),
                  [this](const auto&) { updateTransport(); });
    watchProvider(*this, providers, select(showcaseWorkspaceProvider, &ShowcaseWorkspaceState::loop),
                  [this](const auto&) { updateTransport(); });
}

ShowcaseTimelineView::~ShowcaseTimelineView() = default;

// Lanes is defined in this file alone, so its conversion to QWidget* has to be compiled here.
QWidget* ShowcaseTimelineView::laneArea() const {
    return _lanes;
}

// Returns a copy, so a gesture can hold on to its starting timeline while the provider's state
// goes on changing.
std::optional<ShowcaseTimeline> ShowcaseTimelineView::current() const {
    return _providers.read(appIconStudioProvider).showcase;
}

std::optional<ShowcaseTimelineGeometry> ShowcaseTimelineView::geometry() const {
    const std::optional<ShowcaseTimeline>& showcase = _providers.read(appIconStudioProvider).showcase;
    // Empty exactly when there is no timeline. Callers that dereference the result directly check
    // current() first.
    if (!showcase) return std::nullopt;
    return ShowcaseTimelineGeometry::atZoom(showcase->settings.durationMs,
                                            _providers.read(showcaseWorkspaceProvider).zoom);
}

void ShowcaseTimelineView::rebuild() {
    const std::optional<ShowcaseTimeline> showcase = current();
    const bool shown = showcase.has_value();
    // Only the direct children, the scroll area and the transport bar, are switched. Widgets
    // deeper down keep their own visibility.
    for (QWidget* child : findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly)) child->setVisible(shown);
    if (!shown) {
        setMinimumSize(0, 0);
        // With no timeline the track list is emptied, so the labels are made anew when one
        // appears, and layoutItems() then drops the remaining controls.
        _tracks.clear();
        layoutItems();
        return;
    }
    const std::vector<ShowcaseTrackId> tracks = showcaseVisibleTracks(
        _providers.read(showcaseFoldsProvider), showcase->settings.blurMode == ShowcaseBlurMode::region);
    // Dragging the end edge changes the timeline at each step and comes through here, so the
    // labels are made again only when the set of lanes differs or there are none yet.
    if (tracks != _tracks || _labelColumn->children().isEmpty()) {
        _tracks = tracks;
        rebuildLabels();
    }
    layoutItems();
    colourTransport();
    updateTransport();
}

void ShowcaseTimelineView::colourTransport() {
    const TessarynPalette palette = _providers.read(tessarynPaletteProvider);
    // QLabel draws its text in the WindowText role. Starting from the current palette keeps the
    // other roles as they are.
    QPalette timeColours = _time->palette();
    timeColours.setColor(QPalette::WindowText, argb(palette.textSecondary));
    _time->setPalette(timeColours);
}

void ShowcaseTimelineView::rebuildLabels() {
    // Labels can be deleted at once, unlike the controls in layoutItems(), because they ignore the
    // pointer and so are never in the middle of handling a press.
    qDeleteAll(_labelColumn->findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly));
    const TessarynPalette palette = _providers.read(tessarynPaletteProvider);
    const int n = static_cast<int>(_tracks.size());
    // The same formula sets the height of the lane content, which keeps labels and lanes aligned.
    _labelColumn->setFixedHeight(static_cast<int>(kShowcaseLanePitch * n + 40));
    for (int i = 0; i < n; ++i) {
        const ShowcaseTrackId track = _tracks[static_cast<size_t>(i)];
        // The handle class is used here only for its paint function, so the actions stay empty.
        // Track and palette are captured by value, which is why a change of palette needs new
        // labels.
        auto* label = new ShowcaseTimelineHandle(
            QStringLiteral("showcase-lane-label-") + QString::fromStdString(showcaseTrackName(track)),
            [track, palette](QPainter& p, const QRectF& box) {
                paintLaneGlyph(p, QRectF(14, box.center().y() - 6.5, 13, 13), track, argb(palette.textMuted));
                QFont font;
                font.setPixelSize(12);
                p.setFont(font);
                p.setPen(argb(palette.textSecondary));
                // The glyph ends at 27, so the text starts 7 px after it. In the 104 px column it
                // has 66 px, and a longer name is elided.
                const QRectF text(34, box.top(), box.width() - 38, box.height());
                p.drawText(text, Qt::AlignVCenter | Qt::AlignLeft,
                           QFontMetrics(font).elidedText(showcaseTrackLabel(track), Qt::ElideRight,
                                                         static_cast<int>(text.width())));
            },
            {}, _labelColumn);
        label->setAttribute(Qt::WA_TransparentForMouseEvents);
        label->setGeometry(0, static_cast<int>(showcaseLaneTop(i)), kLabelColumnWidth,
                           static_cast<int>(kShowcaseLaneHeight));
        // A child added to a parent that is already visible stays hidden until it is shown.
        label->show();
    }
}

// Where a key is drawn, which differs from its stored time only while it is being moved. With a
// drag of +150 ms a dragged key stored at 400 shows at 550, limited to the timeline's length. In a
// copying drag the originals stay in place and ghosts show the targets.
int64_t ShowcaseTimelineView::shownMs(const ShowcaseKeyRef& ref) const {
    if (!_gestureTimeline || _dragCopies || _dragDeltaMs == 0 || !contains(_dragKeys, ref)) return ref.tMs;
    return std::clamp<int64_t>(ref.tMs + _dragDeltaMs, 0, _gestureTimeline->settings.durationMs);
}

// Matches the existing controls to the timeline by object name: a control whose name is still
// wanted gets a new look and actions, a missing one is created, and the rest are dropped. Reuse is
// what keeps a drag alive, since the widget holding the pointer must survive the layouts its own
// movement causes. The names carry the stored key time, not the drawn one, so they do not change
// while a key is dragged.
void ShowcaseTimelineView::layoutItems() {
    std::map<QString, ShowcaseTimelineHandle*> previous;
    for (ShowcaseTimelineHandle* item : _items) previous[item->objectName()] = item;
    _items.clear();
    QWidget* holder = _lanes->parentWidget();
    auto place = [&](const QString& id, ShowcaseTimelineHandle::Paint paint, ShowcaseTimelineHandleActions actions) {
        ShowcaseTimelineHandle* item = nullptr;
        if (auto found = previous.find(id); found != previous.end()) {
            item = found->second;
            // Taking the control out of the map marks it as used; what is still there at the end
            // is left over.
            previous.erase(found);
            item->reset(std::move(paint), std::move(actions));
        } else {
            item = new ShowcaseTimelineHandle(id, std::move(paint), std::move(actions), holder);
        }
        _items.push_back(item);
        return item;
    };
    // A lane of more keys than it shows controls for: one strip over the whole lane.
    auto placeStrip = [&](int lane, ShowcaseTrackId track, std::vector<ShowcaseAnyKeyframe> keys,
                          const ShowcaseLaneLayout& layout, const ShowcaseTimelineGeometry& geo,
                          const ShowcaseKeySelection& selection, const TessarynPalette& palette, QWidget* edge) {
        // The prefix differs from the one of single keys, so a lane that crosses the limit of 256
        // keys swaps one kind of control for the other and does not reuse the wrong one.
        const QString id = QStringLiteral("showcase-keys-%1").arg(QString::fromStdString(showcaseTrackName(track)));
        DenseKeyStrip* strip = nullptr;
        if (auto found = previous.find(id); found != previous.end()) {
            strip = dynamic_cast<DenseKeyStrip*>(found->second);
            previous.erase(found);
        }
        if (!strip) {
            strip = new DenseKeyStrip(id, {}, {}, holder);
            // Below the end edge, which it would otherwise cover along its whole lane.
            strip->stackUnder(edge);
        }
        // A set of the selected times spares a scan of the whole selection for each of what may be
        // thousands of keys. Within one track the time is enough to identify a key.
        std::set<int64_t> chosen;
        for (const ShowcaseKeyRef& ref : selection)
            if (ref.track == track) chosen.insert(ref.tMs);
        std::vector<double> xs;
        std::vector<bool> selected;
        // xs, selected and keys run in parallel, so the index the strip finds among the x
        // positions also picks the key. The strip starts at x 0 of the content, which makes its
        // pointer positions directly comparable with these.
        for (const ShowcaseAnyKeyframe& key : keys) {
            xs.push_back(geo.xOf(static_cast<double>(shownMs({track, key.tMs}))));
            selected.push_back(chosen.contains(key.tMs));
        }
        std::vector<QRectF> bands;
        for (const ShowcaseSegment& segment : layout.segments) {
            const double left = geo.xOf(static_cast<double>(segment.fromMs));
            const double right = geo.xOf(static_cast<double>(segment.toMs));
            // Segments that touch or lie within 1 px are joined into one band: 0 to 100 followed
            // by 100.5 to 180 becomes a single band from 0 to 180. A crowded lane thus paints few
            // rectangles.
            if (!bands.empty() && left <= bands.back().right() + 1)
                bands.back().setRight(std::max(bands.back().right(), right));
            else
                bands.emplace_back(left, 3, right - left, 24);
        }
        // The strip must get its copy here, because the paint function takes the vector over by
        // move below.
        strip->setKeyXs(xs);
        // The callbacks share one constant list of keys, so copying them does not copy thousands
        // of keyframes.
        const auto all = std::make_shared<const std::vector<ShowcaseAnyKeyframe>>(std::move(keys));
        // The key is looked up when an action runs, not when the strip is laid out, since the
        // press that chooses it comes later. The index may stem from a longer list than the
        // current one, so it is limited to the last key: 299 in a list of 280 gives 279.
        const auto pressedKey = [strip, all]() -> const ShowcaseAnyKeyframe& {
            return (*all)[std::min(strip->pressedKey(), all->size() - 1)];
        };
        const auto pressed = [pressedKey, track] { return ShowcaseKeyRef{track, pressedKey().tMs}; };
        strip->reset(
            [xs = std::move(xs), selected = std::move(selected), bands = std::move(bands), palette](
                QPainter& p, const QRectF& box) { paintDenseKeys(p, box, xs, selected, bands, palette); },
            ShowcaseTimelineHandleActions{
                .tap = [this, pressed](Qt::KeyboardModifiers m) { selectKey(pressed(), m & Qt::ShiftModifier); },
                .secondaryTap =
                    [this, pressed, pressedKey](QPoint global, double) {
                        openMenu(easingMenuEntries(pressed(), pressedKey().easing), global);
                    },
                .dragStart = [this, pressed](Qt::KeyboardModifiers m) { keyDragStart(pressed(), m & Qt::AltModifier); },
                .dragUpdate = [this](double dx) { keyDragUpdate(dx); },
                .dragEnd = [this]() { keyDragEnd(); },
            });
        strip->setCursor(Qt::SplitHCursor);
        strip->setGeometry(QRectF(0, showcaseLaneTop(lane), geo.width(), kShowcaseLaneHeight).toRect());
        _items.push_back(strip);
    };
    // A leftover may be the very control whose mouse handler led to this layout. It is hidden at
    // once but deleted only when control returns to the event loop.
    auto dropLeftovers = [&]() {
        for (auto& [id, item] : previous) {
            item->hide();
            item->deleteLater();
        }
    };
    const std::optional<ShowcaseTimeline> showcase = current();
    if (!showcase) {
        dropLeftovers();
        return;
    }
    const ShowcaseTimelineGeometry geo = *geometry();
    const TessarynPalette palette = _providers.read(tessarynPaletteProvider);
    const ShowcaseKeySelection selection = _providers.read(showcaseWorkspaceProvider).selection;
    const int n = static_cast<int>(_tracks.size());
    const QSize size(static_cast<int>(std::ceil(geo.width())), static_cast<int>(kShowcaseLanePitch * n + 40));
    // 12 px of free space after the content.
    holder->setFixedSize(size.width() + 12, size.height());
    _lanes->setGeometry(0, 0, size.width(), size.height());
    _lanes->setLook(geo, n, palette);
    fitLaneScroll();
    const QColor accent = argb(palette.accent);

    // The end edge, above the lanes and below blocks and keys.
    auto* edge = place(
        QStringLiteral("showcase-duration-edge"),
        [palette](QPainter& p, const QRectF& box) {
            p.setPen(Qt::NoPen);
            p.setBrush(argb(palette.borderStrong));
            p.drawRect(QRectF(box.center().x() - 1, 0, 2, box.height()));
        },
        ShowcaseTimelineHandleActions{
            .tap = {},
            .secondaryTap = {},
            .dragStart = [this](Qt::KeyboardModifiers) { edgeStart(); },
            .dragUpdate = [this](double dx) { edgeUpdate(dx); },
            .dragEnd = [this]() { edgeEnd(); },
        });
    edge->setCursor(Qt::SplitHCursor);
    // The control is 8 px wide around a line of 2 px, which makes the edge easier to grab.
    edge->setGeometry(
        QRectF(geo.xOf(static_cast<double>(geo.durationMs)) - 4, 28, 8, kShowcaseLanePitch * n + 6).toRect());

    // Segment blocks, lane by lane.
    for (int i = 0; i < n; ++i) {
        const ShowcaseTrackId track = _tracks[static_cast<size_t>(i)];
        // A crowded lane gets no blocks; its strip paints the segments as bands in the loop
        // further down.
        if (showcaseTrackKeys(*showcase, track).size() > kMostKeyControls) continue;
        const std::string name = showcaseTrackName(track);
        const ShowcaseLaneLayout layout = showcaseLaneLayoutOf(*showcase, track);
        for (const ShowcaseSegment& segment : layout.segments) {
            const ShowcaseKeyRef from{track, segment.fromMs};
            const ShowcaseKeyRef to{track, segment.toMs};
            // A block counts as selected only when the keys at both its ends are.
            const bool selected = contains(selection, from) && contains(selection, to);
            // Both ends use the drawn times, so dragging one key stretches or shrinks the block
            // with it: from 1000 to 2000, moving the end by 500 draws it up to 2500. If one end is
            // dragged past the other, the width stops at 0.
            const double left = geo.xOf(static_cast<double>(shownMs(from)));
            const double width = std::max(0.0, geo.xOf(static_cast<double>(shownMs(to))) - left);
            auto* block = place(
                QStringLiteral("showcase-block-%1-%2").arg(QString::fromStdString(name)).arg(segment.fromMs),
                [palette, selected, segment](QPainter& p, const QRectF& box) {
                    const QRectF r = box.adjusted(0.75, 0.75, -0.75, -0.75);
                    if (selected) {
                        p.setBrush(argb(palette.accent, 0.22));
                        p.setPen(QPen(argb(palette.accent), 1.5));
                    } else {
                        p.setBrush(argb(palette.isDark() ? palette.surfaceAlt : palette.surfaceAltDeep));
                        p.setPen(QPen(argb(palette.border), 1));
                    }
                    p.drawRoundedRect(r, 8, 8);
                    // Below 40 px the block leaves out its 18 px easing curve.
                    if (box.width() >= 40) {
                        const ShowcaseEasing& e = segment.easing;
                        paintShowcaseEasingGlyph(p, QRectF(box.center() - QPointF(9, 5.5), QSizeF(18, 11)), e.x1, e.y1,
                                                 e.x2, e.y2, selected ? argb(palette.accent) : argb(palette.textMuted));
                    }
                },
                ShowcaseTimelineHandleActions{
                    .tap = [this, track,
                            segment](Qt::KeyboardModifiers m) { selectBlock(track, segment, m & Qt::ShiftModifier); },
                    .secondaryTap =
                        [this, from, to, segment, left](QPoint global, double x) {
                            // The handle reports x from the block's own left edge, so left is
                            // added to get a position in the lane: a click 15 px into a block at
                            // 120 pastes at 135.
                            openMenu(easingMenuEntries(from, segment.easing, std::vector<ShowcaseKeyRef>{from, to},
                                                       left + x),
                                     global);
                        },
                    .dragStart = [this, track, segment](
                                     Qt::KeyboardModifiers m) { blockDragStart(track, segment, m & Qt::AltModifier); },
                    .dragUpdate = [this](double dx) { keyDragUpdate(dx); },
                    .dragEnd = [this]() { keyDragEnd(); },
                });
            block->setCursor(Qt::OpenHandCursor);
            block->setGeometry(QRectF(left, showcaseLaneTop(i) + 3, width, 24).toRect());
        }
    }

    // Key handles above the blocks, then the ghosts of a copying drag.
    for (int i = 0; i < n; ++i) {
        const ShowcaseTrackId track = _tracks[static_cast<size_t>(i)];
        const std::string name = showcaseTrackName(track);
        const ShowcaseLaneLayout layout = showcaseLaneLayoutOf(*showcase, track);
        std::vector<ShowcaseAnyKeyframe> keys = showcaseTrackKeys(*showcase, track);
        if (keys.size() > kMostKeyControls) {
            placeStrip(i, track, std::move(keys), layout, geo, selection, palette, edge);
            continue;
        }
        for (const ShowcaseAnyKeyframe& key : keys) {
            const ShowcaseKeyRef ref{track, key.tMs};
            const bool selected = contains(selection, ref);
            // The binary search relies on the lone keys being in ascending order. A key outside
            // any segment gets the large grip.
            const bool lone = std::binary_search(layout.loneKeys.begin(), layout.loneKeys.end(), key.tMs);
            const QColor colour = selected ? accent : argb(palette.textSecondary);
            auto* handle = place(
                QStringLiteral("showcase-key-%1-%2").arg(QString::fromStdString(name)).arg(key.tMs),
                [colour, lone](QPainter& p, const QRectF& box) { paintShowcaseGrip(p, box, colour, lone, false); },
                ShowcaseTimelineHandleActions{
                    .tap = [this, ref](Qt::KeyboardModifiers m) { selectKey(ref, m & Qt::ShiftModifier); },
                    .secondaryTap = [this, ref, easing = key.easing](
                                        QPoint global, double) { openMenu(easingMenuEntries(ref, easing), global); },
                    .dragStart = [this, ref](Qt::KeyboardModifiers m) { keyDragStart(ref, m & Qt::AltModifier); },
                    .dragUpdate = [this](double dx) { keyDragUpdate(dx); },
                    .dragEnd = [this]() { keyDragEnd(); },
                });
            handle->setCursor(Qt::SplitHCursor);
            // The control spans 12 px centred on the key's time and the full lane height, so it is
            // wider than either grip drawn in it.
            handle->setGeometry(
                QRectF(geo.xOf(static_cast<double>(shownMs(ref))) - 6, showcaseLaneTop(i), 12, kShowcaseLaneHeight)
                    .toRect());
        }
    }
    // Ghosts exist only while a copying drag has moved. A key at 400 dragged by 150 gets an
    // outlined grip at 550 while the original stays at 400. The ghost is named after the
    // original's time, so the same control follows the pointer.
    if (_gestureTimeline && _dragCopies && _dragDeltaMs != 0) {
        for (const ShowcaseKeyRef& ref : _dragKeys) {
            const auto lane = std::find(_tracks.begin(), _tracks.end(), ref.track);
            // The dragged selection can contain keys of a track that has no lane at present, and
            // these have no place to draw a ghost.
            if (lane == _tracks.end()) continue;
            const int64_t target =
                std::clamp<int64_t>(ref.tMs + _dragDeltaMs, 0, _gestureTimeline->settings.durationMs);
            auto* ghost =
                place(QStringLiteral("showcase-ghost-%1-%2")
                          .arg(QString::fromStdString(showcaseTrackName(ref.track)))
                          .arg(ref.tMs),
                      [accent](QPainter& p, const QRectF& box) { paintShowcaseGrip(p, box, accent, false, true); }, {});
            ghost->setAttribute(Qt::WA_TransparentForMouseEvents);
            ghost->setGeometry(QRectF(geo.xOf(static_cast<double>(target)) - 6,
                                      showcaseLaneTop(static_cast<int>(lane - _tracks.begin())), 12,
                                      kShowcaseLaneHeight)
                                   .toRect());
        }
    }
    // This has to come after the last control is placed, because until then the map still holds
    // controls that are wanted.
    dropLeftovers();
    for (QWidget* item : _items) item->show();
    _overlay->setGeometry(0, 0, size.width(), size.height());
    // Controls created in this pass were stacked on top, so the overlay is raised again to keep
    // the playhead above them.
    _overlay->raise();
    updateTransport();
}

// The lane area is exactly as tall as its lanes; the horizontal scrollbar adds its height only
// while the content is wider than the view.
void ShowcaseTimelineView::fitLaneScroll() {
    QWidget* holder = _lanes->parentWidget();
    const bool wide = holder->width() > _hScroll->width();
    const int bar = wide ? _hScroll->horizontalScrollBar()->sizeHint().height() : 0;
    _hScroll->setFixedHeight(holder->height() + bar);
    // The minimum height on the body makes the outer area scroll when space is short, where it
    // would otherwise squeeze the lanes.
    _hScroll->parentWidget()->setMinimumHeight(holder->height() + bar);
}

void ShowcaseTimelineView::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    // A resize can decide whether the content is wider than the view without any provider
    // changing, so the scrollbar's height is worked out again here.
    fitLaneScroll();
}

void ShowcaseTimelineView::updateTransport() {
    const std::optional<ShowcaseTimelineGeometry> geo = geometry();
    // Without a timeline there is nothing to show, and rebuild() has hidden the transport bar.
    if (!geo) return;
    const ShowcaseWorkspaceState& ws = _providers.read(showcaseWorkspaceProvider);
    _overlay->setLook(*geo, static_cast<int>(_tracks.size()), static_cast<double>(ws.playheadMs),
                      _providers.read(tessarynPaletteProvider));
    _time->setText(timecode(static_cast<double>(ws.playheadMs)) + QStringLiteral(" / ") +
                   timecode(static_cast<double>(geo->durationMs)));
    _play->setPlaying(ws.playing);
    _loop->setSelected(ws.loop);
}

void ShowcaseTimelineView::seekAt(double x) {
    const std::optional<ShowcaseTimeline> showcase = current();
    if (!showcase) return;
    ShowcaseWorkspaceNotifier& ws = _providers.notifier(showcaseWorkspaceProvider);
    // Playback is paused first, so it does not carry the playhead away from the chosen position.
    ws.pause();
    ws.seek(geometry()->msAt(x), *showcase);
}

void ShowcaseTimelineView::zoomIn() {
    // Zooming out divides by the same factor, so one click each way returns to the starting zoom.
    _providers.notifier(showcaseWorkspaceProvider).setZoom(_providers.read(showcaseWorkspaceProvider).zoom * 1.5);
}

void ShowcaseTimelineView::zoomOut() {
    _providers.notifier(showcaseWorkspaceProvider).setZoom(_providers.read(showcaseWorkspaceProvider).zoom / 1.5);
}

void ShowcaseTimelineView::wheelZoom(double dy) {
    const double zoom = _providers.read(showcaseWorkspaceProvider).zoom;
    // The factors 1.25 and 0.8 cancel out, so a turn each way restores the zoom unless a limit was
    // reached: from 7, zooming in would give 8.75 and stops at 8.
    _providers.notifier(showcaseWorkspaceProvider)
        .setZoom(std::clamp(zoom * (dy < 0 ? 1.25 : 0.8), kMinZoom, kMaxZoom));
}

void ShowcaseTimelineView::panZoomStart() {
    // Travel left over from the previous gesture must not count towards the first step of the
    // next.
    _panZoomDy = 0;
}

void ShowcaseTimelineView::panZoomUpdate(double dy, bool zoomKeyHeldNow) {
    // Without the zoom key the movement is an ordinary scroll and adds nothing to the total.
    if (!zoomKeyHeldNow) return;
    _panZoomDy += dy;
    // One event may hold several steps, and the rest is kept for the next one: 50 px zooms in
    // twice and leaves 2 px. The zoom is read again in each pass because the pass before has set
    // it.
    while (std::abs(_panZoomDy) >= kPanZoomStep) {
        const double zoom = _providers.read(showcaseWorkspaceProvider).zoom;
        if (_panZoomDy > 0) {
            _providers.notifier(showcaseWorkspaceProvider).setZoom(std::clamp(zoom * 1.25, kMinZoom, kMaxZoom));
            _panZoomDy -= kPanZoomStep;
        } else {
            _providers.notifier(showcaseWorkspaceProvider).setZoom(std::clamp(zoom * 0.8, kMinZoom, kMaxZoom));
            _panZoomDy += kPanZoomStep;
        }
    }
}

bool ShowcaseTimelineView::eventFilter(QObject* watched, QEvent* event) {
    if (watched == _hScroll->viewport() && event->type() == QEvent::Wheel) {
        auto* wheel = static_cast<QWheelEvent*>(event);
        // The return value decides who gets the event: true ends it here after a zoom, and false
        // lets the scroll area move the lanes.
        const bool held = zoomKeyHeld(wheel->modifiers());
        if (wheel->phase() != Qt::NoScrollPhase) {
            // A trackpad: pan updates, turned into zoom steps while the zoom key is held.
            if (wheel->phase() == Qt::ScrollBegin) panZoomStart();
            panZoomUpdate(wheel->pixelDelta().y(), held);
            return held;
        }
        if (!held) return false;
        // A wheel turned away from the user scrolls up, which zooms in.
        wheelZoom(-static_cast<double>(wheel->angleDelta().y()));
        return true;
    }
    return QWidget::eventFilter(watched, event);
}

void ShowcaseTimelineView::selectKey(const ShowcaseKeyRef& ref, bool add) {
    ShowcaseWorkspaceNotifier& ws = _providers.notifier(showcaseWorkspaceProvider);
    // The key is selected even when no timeline is left to seek in. With one, the playhead then
    // moves onto the key.
    ws.select(ref, add);
    const std::optional<ShowcaseTimeline> showcase = current();
    if (!showcase) return;
    ws.pause();
    ws.seek(static_cast<double>(ref.tMs), *showcase);
}

void ShowcaseTimelineView::keyDragStart(const ShowcaseKeyRef& ref, bool copies) {
    ShowcaseWorkspaceNotifier& ws = _providers.notifier(showcaseWorkspaceProvider);
    // The selection is copied, because select() below may replace the one in the workspace.
    const ShowcaseKeySelection selection = _providers.read(showcaseWorkspaceProvider).selection;
    if (contains(selection, ref)) {
        // Grabbing a selected key drags the whole selection; grabbing any other key selects it
        // alone and drags just that.
        _dragKeys = selection;
    } else {
        _dragKeys = {ref};
        ws.select(ref, false);
    }
    ws.pause();
    _gestureTimeline = current();
    // The grabbed key is the anchor: snapping is worked out for it, and the other keys follow by
    // the same amount.
    _dragAnchorMs = ref.tMs;
    _dragDx = 0;
    _dragDeltaMs = 0;
    _dragCopies = copies;
}

void ShowcaseTimelineView::keyDragUpdate(double dx) {
    if (!_gestureTimeline) return;
    // The raw movement is summed and the target worked out from the anchor each time, so small
    // moves that snapping swallows are not lost. At 0.1 px per ms, a total of 50 px takes an
    // anchor at 1000 to 1500 before snapping.
    _dragDx += dx;
    const double zoom = _providers.read(showcaseWorkspaceProvider).zoom;
    const ShowcaseTimelineGeometry geo = ShowcaseTimelineGeometry::atZoom(_gestureTimeline->settings.durationMs, zoom);
    const int64_t playhead = _providers.read(showcaseWorkspaceProvider).playheadMs;
    const int64_t target = geo.snapKey(_gestureTimeline->settings.fps, playhead,
                                       static_cast<double>(_dragAnchorMs) + _dragDx / geo.pxPerMs());
    int64_t delta = target - _dragAnchorMs;
    // The group stops where its first or last key meets an end, so keeps its spacing and no key
    // lands on another one.
    int64_t earliest = _dragKeys.empty() ? 0 : _dragKeys.front().tMs;
    int64_t latest = earliest;
    for (const ShowcaseKeyRef& ref : _dragKeys) {
        earliest = std::min(earliest, ref.tMs);
        latest = std::max(latest, ref.tMs);
    }
    // With keys at 200 and 900 in a timeline of 1000 ms, the delta may run from -200 to 100, so a
    // wish for 300 becomes 100. The inner max covers a last key beyond the timeline's end, where
    // the upper bound would otherwise fall below the lower one.
    delta = std::clamp(delta, -earliest, std::max<int64_t>(-earliest, _gestureTimeline->settings.durationMs - latest));
    // Snapping often gives the same delta for several moves, and these need no new layout.
    if (delta == _dragDeltaMs) return;
    _dragDeltaMs = delta;
    layoutItems();
}

void ShowcaseTimelineView::keyDragEnd() {
    const std::optional<ShowcaseTimeline> start = std::move(_gestureTimeline);
    // Moving from an optional leaves it engaged, so it must be reset for the other methods to see
    // that the gesture is over.
    _gestureTimeline.reset();
    // The delta is saved before it is cleared. With it at 0, the layout puts the controls back at
    // their stored times, and the commit then brings the new ones.
    const int64_t delta = _dragDeltaMs;
    _dragDeltaMs = 0;
    layoutItems();
    // A drag that ends where it began commits no edit.
    if (!start || delta == 0) return;
    std::vector<ShowcaseKeyMove> moves;
    for (const ShowcaseKeyRef& ref : _dragKeys) moves.push_back({ref.track, ref.tMs, ref.tMs + delta});
    const bool copies = _dragCopies;
    // The edit function owns copies of the moves and the flag, so it does not depend on drag
    // fields that the next gesture overwrites.
    commitShowcaseEdit(
        _providers, this,
        [moves, copies](const ShowcaseTimeline& timeline) { return showcaseMoveKeys(timeline, moves, copies); },
        copies ? "Copy keyframes" : "Move keyframes");
    // Keys are referred to by their time, so the old references would miss the moved keys. The
    // selection is rebuilt with the new times, within the timeline's length.
    ShowcaseKeySelection moved;
    for (const ShowcaseKeyRef& ref : _dragKeys)
        moved.push_back({ref.track, std::clamp<int64_t>(ref.tMs + delta, 0, start->settings.durationMs)});
    _providers.notifier(showcaseWorkspaceProvider).setSelection(moved);
}

void ShowcaseTimelineView::selectBlock(ShowcaseTrackId track, const ShowcaseSegment& segment, bool add) {
    ShowcaseKeySelection selection =
        add ? _providers.read(showcaseWorkspaceProvider).selection : ShowcaseKeySelection{};
    // Both end keys are added, which is what layoutItems() asks for before it draws the block as
    // selected.
    selection.push_back({track, segment.fromMs});
    selection.push_back({track, segment.toMs});
    _providers.notifier(showcaseWorkspaceProvider).setSelection(selection);
}

void ShowcaseTimelineView::blockDragStart(ShowcaseTrackId track, const ShowcaseSegment& segment, bool copies) {
    const ShowcaseKeyRef from{track, segment.fromMs};
    const ShowcaseKeySelection& selection = _providers.read(showcaseWorkspaceProvider).selection;
    // A block that is already part of a larger selection leaves it as it is, so the drag takes all
    // of it along. Otherwise the block's two keys become the selection. In both cases
    // keyDragStart() then uses the first key as its anchor.
    if (!contains(selection, from) || !contains(selection, ShowcaseKeyRef{track, segment.toMs}))
        selectBlock(track, segment, false);
    keyDragStart(from, copies);
}

std::vector<TessarynMenuEntry> ShowcaseTimelineView::easingMenuEntries(
    const ShowcaseKeyRef& ref, const ShowcaseEasing& easing, std::optional<std::vector<ShowcaseKeyRef>> blockKeys,
    std::optional<double> pasteAtX) {
    const ShowcaseKeySelection selection = _providers.read(showcaseWorkspaceProvider).selection;
    const bool inSelection = contains(selection, ref);
    // The menu works on two sets of keys. For an unselected block from 1000 to 2000, an easing is
    // set on the key at 1000 alone, while copy and delete take both ends. When the clicked key is
    // selected, both sets are the whole selection.
    const std::vector<ShowcaseKeyRef> easingTargets = inSelection ? selection : std::vector<ShowcaseKeyRef>{ref};
    const std::vector<ShowcaseKeyRef> targets =
        inSelection ? selection : blockKeys.value_or(std::vector<ShowcaseKeyRef>{ref});

    std::vector<TessarynMenuEntry> entries;
    entries.emplace_back(TessarynMenuHeader{localized("Easing")});
    // A menu entry may be chosen after this view is gone, so the callbacks hold a guarded pointer
    // and check it.
    QPointer<ShowcaseTimelineView> self(this);
    for (const ShowcaseEasingChoice& choice : showcaseEasingChoices()) {
        TessarynMenuItem item;
        item.label = choice.label;
        // The check mark reflects the clicked key, even if the other selected keys have different
        // easings.
        item.checked = choice.easing == easing;
        item.onSelected = [self, easingTargets, chosen = choice.easing]() {
            if (!self) return;
            commitShowcaseEdit(
                self->_providers, self,
                [easingTargets, chosen](const ShowcaseTimeline& timeline) {
                    // Each change is applied to the result of the one before, so all the keys are
                    // changed within one committed edit.
                    ShowcaseTimeline next = timeline;
                    for (const ShowcaseKeyRef& target : easingTargets)
                        next = showcaseSetEasing(next, target.track, target.tMs, chosen);
                    return next;
                },
                "Easing");
        };
        entries.emplace_back(std::move(item));
    }
    entries.emplace_back(TessarynMenuDivider{});
    TessarynMenuItem copy;
    copy.label = targets.size() == 1 ? localized("Copy keyframe") : localized("Copy keyframes");
    copy.icon = glyphs::copy;
    copy.onSelected = [self, targets]() {
        if (self) self->copyKeys(targets);
    };
    entries.emplace_back(std::move(copy));
    // On a block the paste goes to the snapped position under the pointer; on a key it goes to
    // that key's own time.
    entries.emplace_back(pasteItem(pasteAtX ? snappedMsAt(*pasteAtX) : ref.tMs));
    entries.emplace_back(TessarynMenuDivider{});
    TessarynMenuItem remove;
    remove.label = targets.size() == 1 ? localized("Delete keyframe") : localized("Delete keyframes");
    remove.icon = glyphs::close;
    remove.onSelected = [self, targets]() {
        if (!self) return;
        commitShowcaseEdit(
            self->_providers, self,
            [targets](const ShowcaseTimeline& timeline) {
                ShowcaseTimeline next = timeline;
                for (const ShowcaseKeyRef& target : targets)
                    next = showcaseRemoveKeyframe(next, target.track, target.tMs);
                return next;
            },
            "Delete keyframes");
        // The selection may refer to keys that have just been deleted, so it is cleared after the
        // commit.
        self->_providers.notifier(showcaseWorkspaceProvider).clearSelection();
    };
    entries.emplace_back(std::move(remove));
    return entries;
}

std::vector<TessarynMenuEntry> ShowcaseTimelineView::laneMenuEntries(double x) {
    // openMenu() ignores an empty list, so no menu appears without a timeline.
    if (!current()) return {};
    return {pasteItem(snappedMsAt(x))};
}

TessarynMenuItem ShowcaseTimelineView::pasteItem(int64_t atMs) {
    // The count settles the label and the enabled state when the menu is built. With nothing
    // copied the item is still listed, but disabled. paste() reads the clipboard again when the
    // item is chosen.
    const size_t count = _providers.read(showcaseKeyClipboardProvider)->size();
    TessarynMenuItem item;
    item.label = count == 1 ? localized("Paste keyframe") : localized("Paste keyframes");
    item.icon = glyphs::copy;
    item.enabled = count > 0;
    QPointer<ShowcaseTimelineView> self(this);
    item.onSelected = [self, atMs]() {
        if (self) self->paste(atMs);
    };
    return item;
}

void ShowcaseTimelineView::openMenu(std::vector<TessarynMenuEntry> entries, QPoint globalPos) {
    if (entries.empty() || !window()) return;
    // Pointer events report global positions, which are converted here to the window's own
    // coordinates.
    showTessarynMenu(this, _providers, std::move(entries), window()->mapFromGlobal(QPointF(globalPos)));
}

void ShowcaseTimelineView::copyKeys(const std::vector<ShowcaseKeyRef>& keys) {
    const std::optional<ShowcaseTimeline> showcase = current();
    if (!showcase) return;
    // The keys are taken from the timeline as it is now, and an existing selection is not
    // affected.
    _providers.notifier(showcaseKeyClipboardProvider).copy(showcaseCopyKeys(*showcase, keys));
}

void ShowcaseTimelineView::paste(int64_t atMs) {
    const std::optional<ShowcaseTimeline> showcase = current();
    const ShowcaseCopiedKeys clipboard = _providers.read(showcaseKeyClipboardProvider);
    if (!showcase || !clipboard || clipboard->empty()) return;
    // A trial paste shows what would fit before anything is committed. If nothing fits, the user
    // gets a notice and no edit is made. Otherwise the edit function pastes again into the
    // timeline it is given, and the trial supplies the new selection and the number of keys left
    // out.
    const ShowcasePasteResult trial = showcasePasteKeys(*showcase, *clipboard, atMs);
    if (trial.pasted.empty()) {
        showTessarynNotice(localized("The copied keyframes do not fit here."), NoticeKind::warning);
        return;
    }
    // A copy of the keys goes into the edit, so it does not depend on what the clipboard holds
    // later.
    const std::vector<ShowcaseCopiedKey> keys = *clipboard;
    commitShowcaseEdit(
        _providers, this,
        [keys, atMs](const ShowcaseTimeline& timeline) { return showcasePasteKeys(timeline, keys, atMs).timeline; },
        "Paste keyframes");
    _providers.notifier(showcaseWorkspaceProvider).setSelection(trial.pasted);
    if (trial.leftOut > 0)
        showTessarynNotice(
            localized("%@ copied keyframes did not fit and were left out.", {QString::number(trial.leftOut)}),
            NoticeKind::info);
}

int64_t ShowcaseTimelineView::snappedMsAt(double x) const {
    const std::optional<ShowcaseTimeline> showcase = current();
    if (!showcase) return 0;
    const ShowcaseTimelineGeometry geo = *geometry();
    // The playhead and the frame rate are passed along for snapping, as in keyDragUpdate(), so
    // pasting and dragging follow the same rule.
    return geo.snapKey(showcase->settings.fps, _providers.read(showcaseWorkspaceProvider).playheadMs, geo.msAt(x));
}

void ShowcaseTimelineView::edgeStart() {
    _providers.notifier(showcaseWorkspaceProvider).pause();
    // Key drags use this same snapshot, but outside one _dragDeltaMs is 0, so the keys are drawn
    // at their stored times while the edge moves.
    _gestureTimeline = current();
    _edgeDx = 0;
}

void ShowcaseTimelineView::edgeUpdate(double dx) {
    if (!_gestureTimeline) return;
    _edgeDx += dx;
    const double zoom = _providers.read(showcaseWorkspaceProvider).zoom;
    const int64_t start = _gestureTimeline->settings.durationMs;
    // The scale comes from the starting length and the current zoom, not from the length being
    // changed, so the lengths the drag has already set do not alter it.
    const ShowcaseTimelineGeometry geo = ShowcaseTimelineGeometry::atZoom(start, zoom);
    // Lengths move in steps of 100 ms. From 5000 ms at 0.1 px per ms, a drag of 34 px gives 5340,
    // which is 53.4 hundreds and rounds to 5300. The limits are applied after the rounding.
    const double raw = (static_cast<double>(start) + _edgeDx / geo.pxPerMs()) / 100.0;
    const int64_t length =
        std::clamp<int64_t>(static_cast<int64_t>(std::round(raw)) * 100, kShowcaseShortestMs, kShowcaseLongestMs);
    // Each step starts from the snapshot and not from the result of the step before, so shortening
    // and then lengthening in one drag does not add up changes. The timeline is set directly here;
    // edgeEnd() concludes the edit.
    _providers.notifier(appIconStudioProvider).setShowcase(showcaseWithLength(*_gestureTimeline, length));
}

void ShowcaseTimelineView::edgeEnd() {
    std::optional<ShowcaseTimeline> start = std::move(_gestureTimeline);
    _gestureTimeline.reset();
    // The live timeline holds the last step of the drag. Both it and the starting one are needed
    // to conclude the edit.
    std::optional<ShowcaseTimeline> live = current();
    if (!start || !live) return;
    // The callback captures the container and not this view, so it does not depend on the view
    // still existing when it runs.
    ProviderContainer* providers = &_providers;
    endShowcaseLengthEdit(
        this, _providers, std::move(start), std::move(live),
        [providers]() {
            // The timeline is read again at that point, as it may have changed or gone since the
            // drag ended.
            const std::optional<ShowcaseTimeline>& now = providers->read(appIconStudioProvider).showcase;
            if (now) providers->notifier(showcaseWorkspaceProvider).keepInside(*now);
        },
        true);
}

}  // namespace vd
