// Where a guided tour can find the floating parts of the interface: the mounted floating panels
// (covers) and the popovers and menus (areas a tour's own bubbles avoid). The tour itself is not
// part of this application; the anchors are kept whether or not anyone reads them.
#pragma once

#include <QPointer>
#include <QWidget>

#include <vector>

namespace vd {

class TourAnchorRegistry {
  public:
    static TourAnchorRegistry& instance();

    // The mounted anchors, oldest first.
    std::vector<QWidget*> covers() const { return live(_covers); }
    std::vector<QWidget*> avoids() const { return live(_avoids); }

    // Registers widget for as long as it lives.
    static void cover(QWidget* widget);
    static void avoid(QWidget* widget);

  private:
    using Anchors = std::vector<QPointer<QWidget>>;
    static void track(QWidget* widget, Anchors TourAnchorRegistry::*list);
    static std::vector<QWidget*> live(const Anchors& anchors);

    Anchors _covers;
    Anchors _avoids;
};

}  // namespace vd
