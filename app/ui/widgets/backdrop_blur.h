// The frosted look of glass surfaces: what lies behind a widget's rectangle, blurred. What lies
// behind is rendered at a quarter of its size, with a margin so that a surface sliding by a few
// pixels stays covered, and the blur is kept. Painting draws the kept blur; behind a surface over
// a live view the widgets repaint every frame, and rendering them again for every surface and every
// frame held the UI thread, so a paint asks for a fresh render at most every kBackdropRefreshMs,
// and the surface repaints only when what lies behind has changed.
#pragma once

#include <QElapsedTimer>
#include <QImage>
#include <QRect>

#include <cstddef>

class QPainter;
class QWidget;

namespace vd {

// The longest a kept blur shows what lay behind before a fresh render is asked for.
inline constexpr int kBackdropRefreshMs = 100;

class BackdropBlur {
  public:
    // True while a backdrop is being rendered: glass widgets then paint nothing, so that they
    // neither show in their own backdrop nor recurse into it.
    static bool isGrabbing();

    // Paints into painter, over rect (in self's coordinates), the blurred content of self's
    // window behind it with standard deviation sigma. Renders what lies behind at once only when
    // no kept blur covers rect at this sigma and palette; otherwise draws the kept one and asks
    // for a fresh render within kBackdropRefreshMs, which repaints self if anything changed.
    void paint(QPainter& painter, QWidget& self, const QRect& rect, double sigma, std::size_t paletteHash);

    // Renders of what lies behind so far, and whether one is asked for; for tests.
    int renders() const { return _renders; }
    bool refreshPending() const { return _refreshPending; }

  private:
    struct Wanted {
        QRect rect;  // in self's coordinates
        double sigma = 0;
        std::size_t paletteHash = 0;
    };

    bool covers(const QRect& inWindow, const Wanted& wanted) const;
    // Renders what lies behind and keeps its blur; false when it was as kept.
    bool render(QWidget& self, const Wanted& wanted);
    void refreshLater(QWidget& self);
    void refresh(QWidget& self);

    QImage _blurred;
    // The window's rectangle _blurred covers.
    QRect _covered;
    double _sigma = 0;
    std::size_t _paletteHash = 0;
    std::size_t _contentHash = 0;
    QElapsedTimer _sinceRender;
    Wanted _wanted;
    bool _refreshPending = false;
    int _renders = 0;
};

}  // namespace vd
