// The key diamond at the right of a card header: filled when the card's track has a key exactly
// at the playhead; a tap removes that key or adds one holding the value shown there.
#pragma once

#include "core/theme/tessaryn_palette.h"
#include "services/showcase/editing/showcase_timeline_edits.h"
#include "services/showcase/editing/showcase_track_id.h"
#include "services/showcase/timeline/showcase_timeline.h"

#include <QString>
#include <QWidget>

#include <cstdint>
#include <memory>

namespace vd {

class ShowcaseInspectorEditRoad;

// "showcase-diamond-camera".
QString showcaseDiamondKey(ShowcaseTrackId track);

// A rhombus with corners at half the shorter side: filled or stroked 1.5 px.
void paintShowcaseDiamond(QPainter& painter, const QRectF& box, const QColor& colour, bool filled);

class ShowcaseKeyDiamond : public QWidget {
    Q_OBJECT
  public:
    static constexpr int kSize = 12;
    static constexpr int kMargin = 6;

    ShowcaseKeyDiamond(std::shared_ptr<ShowcaseInspectorEditRoad> road, ShowcaseTrackId track,
                       const ShowcaseTimeline& timeline, int64_t tMs, const TessarynPalette& palette,
                       QWidget* parent = nullptr);

    bool keyed() const { return _keyed; }
    // What a tap does; also reachable without a pointer.
    void tap();

  protected:
    void paintEvent(QPaintEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

  private:
    std::weak_ptr<ShowcaseInspectorEditRoad> _road;
    ShowcaseTrackId _track;
    int64_t _t;
    bool _keyed;
    QColor _accent;
    QColor _secondary;
};

}  // namespace vd
