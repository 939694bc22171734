// The keyframe timeline of the Showcase screen: one lane per animated track with its keys and
// the segments between them, a ruler with the playhead, the end edge that sets the video length,
// and a transport bar (loop, zoom, timecode, play). Playhead, zoom, loop and key selection go
// straight into the workspace state; every change of the Showcase itself is one commit, made
// when a gesture ends. The view keeps presentation state only.
#pragma once

// moc cannot read the providers' concepts that the clipboard header brings in.
#ifndef Q_MOC_RUN
#include "services/showcase/editing/showcase_key_clipboard.h"
#endif
#include "services/showcase/timeline/showcase_timeline.h"
#include "services/showcase/timeline/showcase_timeline_geometry.h"
#include "ui/widgets/tessaryn_menu.h"

#include <QWidget>

#include <optional>
#include <vector>

class QLabel;
class QScrollArea;

namespace vd {

class ProviderContainer;
class ShowcasePlayButton;
class ShowcaseTimelineHandle;
class TessarynToolbarIconButton;

inline constexpr double kShowcaseRulerHeight = 34;
inline constexpr double kShowcaseLaneHeight = 30;
inline constexpr double kShowcaseLanePitch = 36;

// The top of lane `index` in the lane area.
inline double showcaseLaneTop(int index) {
    return kShowcaseRulerHeight + kShowcaseLanePitch * index;
}

class ShowcaseTimelineView : public QWidget {
    Q_OBJECT
  public:
    explicit ShowcaseTimelineView(ProviderContainer& providers, QWidget* parent = nullptr);
    ~ShowcaseTimelineView() override;

    // The geometry of the studio's Showcase at the current zoom; none without a Showcase.
    std::optional<ShowcaseTimelineGeometry> geometry() const;
    const std::vector<ShowcaseTrackId>& tracks() const { return _tracks; }
    // The stack of ruler, lanes, edge, blocks and keys, in content coordinates.
    QWidget* laneArea() const;

    // Seeking and zoom.
    void seekAt(double x);
    void zoomIn();
    void zoomOut();
    // A wheel step over the lanes with the zoom modifier held; dy below 0 zooms in.
    void wheelZoom(double dy);
    void panZoomStart();
    void panZoomUpdate(double dy, bool zoomKeyHeld);
    double panZoomRest() const { return _panZoomDy; }

    // Keys.
    void selectKey(const ShowcaseKeyRef& ref, bool add);
    void keyDragStart(const ShowcaseKeyRef& ref, bool copies);
    void keyDragUpdate(double dx);
    void keyDragEnd();
    int64_t dragDeltaMs() const { return _dragDeltaMs; }
    // Where a key is drawn now: moved with a running drag, else at its time.
    int64_t shownMs(const ShowcaseKeyRef& ref) const;

    // Segment blocks.
    void selectBlock(ShowcaseTrackId track, const ShowcaseSegment& segment, bool add);
    void blockDragStart(ShowcaseTrackId track, const ShowcaseSegment& segment, bool copies);

    // Menus, copy and paste.
    std::vector<TessarynMenuEntry> easingMenuEntries(
        const ShowcaseKeyRef& ref, const ShowcaseEasing& easing,
        std::optional<std::vector<ShowcaseKeyRef>> blockKeys = std::nullopt,
        std::optional<double> pasteAtX = std::nullopt);
    std::vector<TessarynMenuEntry> laneMenuEntries(double x);
    void copyKeys(const std::vector<ShowcaseKeyRef>& keys);
    void paste(int64_t atMs);
    int64_t snappedMsAt(double x) const;

    // The end edge.
    void edgeStart();
    void edgeUpdate(double dx);
    void edgeEnd();

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

  private:
    class Lanes;
    class Overlay;

    void rebuild();
    void layoutItems();
    void updateTransport();
    void colourTransport();
    void rebuildLabels();
    void fitLaneScroll();
    TessarynMenuItem pasteItem(int64_t atMs);
    void openMenu(std::vector<TessarynMenuEntry> entries, QPoint globalPos);
    std::optional<ShowcaseTimeline> current() const;

    ProviderContainer& _providers;
    std::vector<ShowcaseTrackId> _tracks;
    QWidget* _labelColumn = nullptr;
    QScrollArea* _vScroll = nullptr;
    QScrollArea* _hScroll = nullptr;
    Lanes* _lanes = nullptr;
    Overlay* _overlay = nullptr;
    std::vector<ShowcaseTimelineHandle*> _items;
    TessarynToolbarIconButton* _loop = nullptr;
    QLabel* _time = nullptr;
    ShowcasePlayButton* _play = nullptr;

    double _panZoomDy = 0;
    std::optional<ShowcaseTimeline> _gestureTimeline;
    std::vector<ShowcaseKeyRef> _dragKeys;
    int64_t _dragAnchorMs = 0;
    double _dragDx = 0;
    int64_t _dragDeltaMs = 0;
    bool _dragCopies = false;
    double _edgeDx = 0;
};

}  // namespace vd
