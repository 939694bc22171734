// One notice on screen: kind badge, message, optional action button and close button on a
// frosted card.
#pragma once

#include "core/theme/tessaryn_palette.h"
#include "ui/widgets/backdrop_blur.h"
#include "ui/widgets/fade.h"
#include "ui/widgets/tessaryn_notice_controller.h"
#include "ui/widgets/tessaryn_pressable.h"

#include <QWidget>

class QPainter;

namespace vd {

class TessarynBrandText;

struct NoticeKindStyle {
    uint32_t color;
    char32_t glyph;
};
NoticeKindStyle noticeKindStyle(const TessarynPalette& palette, NoticeKind kind);

// The accent button of a notice's action.
class NoticeTextButton : public TessarynPressable {
    Q_OBJECT
  public:
    NoticeTextButton(ProviderContainer& container, QString label, std::function<void()> onTap, QWidget* parent);
    QString label() const { return _label; }
    QSize sizeHint() const override;
    uint32_t shownFill() const { return _fill.shown(); }

  protected:
    void paintEvent(QPaintEvent* event) override;
    void stateChanged() override;

  private:
    QString _label;
    Fade<uint32_t> _fill;
};

class NoticeCloseButton : public QWidget {
    Q_OBJECT
  public:
    NoticeCloseButton(std::function<void()> onTap, QWidget* parent);
    void setColor(uint32_t color);
    // Invisible at rest unless shown; it still takes taps.
    void setShown(bool shown);
    bool isShown() const { return _shown; }

  protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

  private:
    std::function<void()> _onTap;
    uint32_t _color = 0;
    bool _shown = false;
};

class TessarynNoticeCard : public QWidget {
    Q_OBJECT
  public:
    static constexpr double radius = 14;

    TessarynNoticeCard(ProviderContainer& container, TessarynNoticeController& controller, TessarynNotice notice,
                       QWidget* parent);
    // The key of the card of notice id, as tests and screens look it up.
    static QString cardKey(int id) { return QStringLiteral("tessaryn-notice-") + QString::number(id); }

    void setNotice(TessarynNotice notice);
    const TessarynNotice& notice() const { return _notice; }
    void setPalette(const TessarynPalette& palette);
    bool isHovered() const { return _hovered; }
    TessarynBrandText* messageText() const { return _message; }
    NoticeCloseButton* closeButton() const { return _close; }
    NoticeTextButton* actionButton() const { return _action; }

  protected:
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

  private:
    void rebuildAction();
    void refreshClose();
    void paintProgress(QPainter& painter, const QRectF& box, double fraction) const;

    ProviderContainer& _container;
    TessarynNoticeController& _controller;
    TessarynNotice _notice;
    TessarynPalette _palette;
    bool _hovered = false;
    QWidget* _badge;
    TessarynBrandText* _message;
    NoticeTextButton* _action = nullptr;
    NoticeCloseButton* _close;
    BackdropBlur _backdrop;
};

}  // namespace vd
