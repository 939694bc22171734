// The on-screen half of notices: mirrors the controller's list as a column of cards at the top
// centre of the window, animates each card in and out, pauses the countdown while the pointer
// rests on the cards. Placed once per window, in its overlay.
#pragma once

#include "core/theme/tessaryn_palette.h"
#include "framework/lifetime/subscription.h"
#include "ui/widgets/tessaryn_notice_controller.h"

#include <QObject>
#include <QPointer>
#include <QRectF>
#include <QVariantAnimation>
#include <QWidget>

#include <functional>
#include <vector>

namespace vd {

class OverlayHost;
class ProviderContainer;
class TessarynNoticeCard;

struct NoticeColumnPlacement {
    double left = 0;
    double top = 0;
    double width = 0;
};
// For a window windowWidth wide with a top safe-area inset: W − 32 wide, at most 480, centred.
NoticeColumnPlacement noticeColumnPlacement(double windowWidth, double topInset = 0);

// One card's place in the column: grows in and collapses out.
class NoticeSlot : public QWidget {
    Q_OBJECT
  public:
    // onChanged runs at every step of the animation, for the column to lay out again.
    NoticeSlot(TessarynNoticeCard* card, std::function<void()> onGone, std::function<void()> onChanged,
               QWidget* parent);
    TessarynNoticeCard* card() const { return _card; }
    void setLeaving();
    bool isLeaving() const { return _leaving; }
    double value() const { return _value; }
    // Height for a column of the given width at the current animation value.
    int slotHeight(int width) const;
    void layOut(int width);

  private:
    void applyValue(double value);

    TessarynNoticeCard* _card;
    std::function<void()> _onGone;
    std::function<void()> _onChanged;
    QVariantAnimation _anim;
    double _value = 0;
    bool _leaving = false;
};

class TessarynNoticeHost : public QObject {
    Q_OBJECT
  public:
    TessarynNoticeHost(OverlayHost& overlay, ProviderContainer& container,
                       TessarynNoticeController& controller = TessarynNoticeController::instance());
    ~TessarynNoticeHost() override;

    QWidget* column() const { return _column; }
    // The card of notice id, or nullptr.
    TessarynNoticeCard* card(int id) const;
    std::vector<int> shownIds() const;

  private:
    void sync();
    void gone(int id);
    void place();

    OverlayHost& _overlay;
    ProviderContainer& _container;
    TessarynNoticeController& _controller;
    QPointer<QWidget> _column;
    QPointer<QWidget> _shadows;
    std::vector<QPointer<NoticeSlot>> _shown;
    TessarynPalette _palette;
    Subscription _listening;
};

}  // namespace vd
